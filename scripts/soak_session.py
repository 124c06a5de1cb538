#!/usr/bin/env python3
"""Writes a random play session for `make soak`: a player walking about the San Francisco map
data for MINUTES of game time, seeded by SEED, who taps dinosaurs and throws at them, visits
supply points, buys in the shop, watches the shop's videos, uses lures (and throws at what they
bring) and magic boots (walking with the arrow keys meanwhile), opens and closes the menu, the
collection, the trophies, the settings and the rate prompt, and now and then jumps far outside
the data and back (the world re-centres on generated tiles, then on the real ones).

Every tap and press is one a player's finger could make (`if-there`): a step whose button or
object is not on screen does nothing, so no sequence of draws can stop the run. Usage:
    soak_session.py OUT MINUTES SEED [SETTLE_SECONDS]
"""
import math
import random
import sys

ZOOM = 16
M_PER_DEG = 111_320.0
STEP_M = 10.0  # one fix a second, a brisk walk


def tile_corner(x, y):  # north-west corner of z16 tile x, y
    n = 2**ZOOM
    lat = math.degrees(math.atan(math.sinh(math.pi * (1 - 2 * y / n))))
    return lat, x / n * 360 - 180


# The walk stays within tiles 10475..10478 x 25331..25334 of the data, the far point lies well
# past the distance at which the world re-centres.
NORTH, WEST = tile_corner(10475, 25331)
SOUTH, EAST = tile_corner(10479, 25335)
HOME = (37.768543620921484, -122.44537353515625)
FAR = (37.9600, -122.4300)
OFFERS = ["Buy10CatchBall", "Buy30CatchBall", "Buy1Lure", "Buy3Lure", "Buy1MagicBoots",
          "Buy3MagicBoots"]
THROW = "drag 540 250 540 1300 0.25"


class Session:
    def __init__(self, seed):
        self.rng = random.Random(seed)
        self.lines = []
        self.seconds = 0.0
        self.at = HOME
        self.heading = self.rng.uniform(0, 2 * math.pi)

    def emit(self, line, seconds=1 / 60):
        self.lines.append(line)
        self.seconds += seconds

    def wait(self, seconds):
        self.emit(f"wait {seconds:g}", seconds)

    def press(self, operation):
        self.emit(f"press {operation} if-there", 1 / 60)

    def fix(self, lat, lon):
        self.emit(f"fix {lat:.6f} {lon:.6f} 5", 0)

    # --- what the player does ---
    def walk(self):
        self.heading += self.rng.gauss(0, 0.6)
        for _ in range(self.rng.randint(5, 40)):
            lat, lon = self.at
            dlat = STEP_M * math.cos(self.heading) / M_PER_DEG
            dlon = STEP_M * math.sin(self.heading) / (M_PER_DEG * math.cos(math.radians(lat)))
            lat, lon = lat + dlat, lon + dlon
            if not SOUTH < lat < NORTH:  # turn back at the edge of the data
                self.heading = math.pi - self.heading
                lat = self.at[0]
            if not WEST < lon < EAST:
                self.heading = -self.heading
                lon = self.at[1]
            self.at = (lat, lon)
            self.fix(lat, lon)
            self.wait(1)

    def catch(self):
        self.emit("tap-object Dino if-there", 2 / 60)
        self.wait(2)
        if self.rng.random() < 0.2:  # a photo first
            self.press("UICatchController.tackPhoto")
            self.wait(0.5)
            self.press("UICatchController.closePhoto")
        for _ in range(self.rng.randint(1, 3)):
            self.emit(THROW, 0.3)
            self.wait(self.rng.choice([3, 9]))
        self.press("UICatchController.BackMapSuccess")
        self.wait(1)
        self.press("UICatchController.BackMap")  # the dinosaur was not caught: run away
        self.wait(1)
        self.press("UIMapController.CloseShop")  # out of balls, the shop came up

    def supply_point(self):
        self.emit("tap-object Markers1 if-there", 2 / 60)
        self.wait(self.rng.uniform(1, 4))
        self.press("UIMapController.HideTryLater")

    def shop(self):
        self.press("UIMapController.ShowShop")
        self.wait(0.5)
        for _ in range(self.rng.randint(1, 3)):
            self.press("UIShopPanelController." + self.rng.choice(OFFERS))
            self.wait(0.5)
            if self.rng.random() < 0.8:
                self.press("UIShopPanelController.buyItem")
            else:
                self.press("UIShopPanelController.closeBuyConfirm")
            self.press("UIShopPanelController.closeNoCoinBox")
            self.wait(0.5)
        if self.rng.random() < 0.3:  # earn coins with a video
            self.press(self.rng.choice(["UIMapController.WatchVideo",
                                        "UIMapController.WatchVideoForProps"]))
            self.wait(35)
        self.press("UIMapController.CloseShop")
        self.wait(1)

    def lure(self):
        self.press("UIMapController.UseLure")
        self.wait(11)
        self.press("UIMapController.CloseShop")  # none left: the shop came up
        if self.rng.random() < 0.7:
            self.catch()

    def boots(self):
        self.press("UIMapController.UseMagicBoots")
        self.press("UIMapController.CloseShop")
        for _ in range(self.rng.randint(1, 4)):
            key = self.rng.choice(["up", "down", "left", "right"])
            seconds = round(self.rng.uniform(0.5, 4), 2)
            self.emit(f"key {key} {seconds}", seconds)

    def panels(self):
        self.press("UIMapController.ShowMainSelect")
        self.wait(0.5)
        choice = self.rng.randrange(5)
        if choice == 0:
            self.press("UIMapController.ShowDinos")
            self.wait(0.5)
            if self.rng.random() < 0.6:
                self.press("UIAnimalIconController.dinoItemClick")
                self.wait(0.5)
                if self.rng.random() < 0.5:
                    self.press("UIDinoInfoPanelController.closePanelAR")
                    self.wait(3)
                    self.press("ARCameraControl.Info")
                    self.wait(0.5)
                    self.press("ARCameraControl.Back")
                    self.wait(1)
                else:
                    self.press("UIDinoInfoPanelController.closePanel")
            self.press("UIMapController.CloseDinos")
        elif choice == 1:
            self.press("UIMapController.ClickCup")
            self.wait(1)
            self.press("UIMapController.CloseCup")
        elif choice == 2:
            self.press("UIMapController.ShowRatePanel")
            self.wait(1)
            self.press(self.rng.choice(["UIMapController.RateLater", "UIMapController.Rate"]))
        elif choice == 3:
            self.press("UIMapController.ShowSetting")
            self.wait(0.5)
            for _ in range(self.rng.randint(0, 2)):
                self.press(self.rng.choice(["UIMapController.MusciSet",
                                            "UIMapController.SoundSet"]))
            self.press("UIMapController.CloseSetting")
        self.wait(0.5)
        self.press("UIMapController.CloseMainSelect")

    def excursion(self):
        for k in range(30):
            self.fix(FAR[0], FAR[1] + 0.0001 * k)
            self.wait(1)
        self.fix(*self.at)
        self.wait(2)

    def idle(self):
        self.wait(round(self.rng.uniform(1, 20), 2))

    def play(self, seconds, settle):
        self.emit("# A random soak session, written by scripts/soak_session.py", 0)
        self.emit("scene MapScene", 0)
        self.fix(*HOME)
        self.wait(1.5)
        self.press("UIMapController.CloseWarningPanel")
        self.wait(5)
        acts = [(self.walk, 30), (self.catch, 12), (self.supply_point, 8), (self.shop, 6),
                (self.lure, 4), (self.boots, 3), (self.panels, 8), (self.idle, 6),
                (self.excursion, 0.5)]
        moves, weights = zip(*acts)
        while self.seconds < seconds:
            self.rng.choices(moves, weights)[0]()
        self.fix(*self.at)
        self.wait(settle)
        self.emit("quit", 0)


def main():
    out, minutes, seed = sys.argv[1], float(sys.argv[2]), int(sys.argv[3])
    settle = float(sys.argv[4]) if len(sys.argv) > 4 else 30
    session = Session(seed)
    session.play(minutes * 60, settle)
    with open(out, "w", encoding="utf-8") as f:
        f.write("\n".join(session.lines) + "\n")


if __name__ == "__main__":
    main()
