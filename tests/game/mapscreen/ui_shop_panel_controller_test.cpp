/*
 * Checks buying in the shop, which takes two steps: a Buy operation or itemClick sets up an offer,
 * and buyItem then settles it. An offer that the coins cover opens the confirm box, and one they
 * don't cover opens the no-coin box. The shop and the map share one store, so a purchase must show
 * in the stored counts and in the labels of both. The last test follows the map state through
 * opening and closing the shop.
 */
#include "game/mapscreen/ui_shop_panel_controller.h"

#include <gtest/gtest.h>

#include "map_screen_world.h"

namespace mapscreen_test {
namespace {

using Shop = MapScreenWorld;

TEST_F(Shop, ExactlyThePriceBuysAndOneCoinLessShowsNotEnough) {
    struct Case {
        int coins;
        bool buys;
    };
    // The price is 80, so a balance equal to it must be enough and 79 must not.
    for (const Case& c : {Case{80, true}, Case{79, false}}) {
        store().set_User_coin(c.coins);
        // Starting from no boots makes the count and label of 1 come from this purchase alone.
        store().set_User_BootsCount(0);
        ASSERT_TRUE(press("UIMapController.ShowShop"));
        ASSERT_TRUE(press("UIShopPanelController.Buy1MagicBoots"));
        EXPECT_EQ(shown(shop().buyConfirm), c.buys) << c.coins;
        EXPECT_EQ(shown(shop().nocoin), !c.buys) << c.coins;
        if (c.buys) {
            EXPECT_EQ(shop().BuyContent->text, "to buy 1 MagicBoots");
            EXPECT_EQ(shop().needCoinLabel->text, "80");
            ASSERT_TRUE(press("UIShopPanelController.buyItem"));
            EXPECT_EQ(store().User_coin(), 0);
            EXPECT_EQ(store().User_BootsCount(), 1);
            EXPECT_EQ(text(map().CoinNumberLabel), "0");
            EXPECT_EQ(text(map().MagicBootsNumberLabel), "1");
            EXPECT_EQ(shop().userCoinLabel->text, "0");
            EXPECT_FALSE(shown(shop().buyConfirm));
        } else {
            // A refused offer takes nothing.
            EXPECT_EQ(store().User_coin(), 79);
            ASSERT_TRUE(press("UIShopPanelController.closeNoCoinBox"));
            EXPECT_FALSE(shown(shop().nocoin));
        }
        ASSERT_TRUE(press("UIMapController.CloseShop"));
    }
}

TEST_F(Shop, EveryOfferAddsItsCountToItsItem) {
    struct Case {
        const char* operation;
        // A pointer to the getter lets one loop read a different counter for each offer.
        int (game::GameDataManager::*count)() const;
        int added;
    };
    // Enough for all four offers in a row, so none of them ends in the no-coin box.
    store().set_User_coin(10000);
    ASSERT_TRUE(press("UIMapController.ShowShop"));
    for (const Case& c : {Case{"Buy10CatchBall", &game::GameDataManager::User_dinoball, 10},
                          Case{"Buy30CatchBall", &game::GameDataManager::User_dinoball, 30},
                          Case{"Buy3Lure", &game::GameDataManager::User_LureCount, 3},
                          Case{"Buy3MagicBoots", &game::GameDataManager::User_BootsCount, 3}}) {
        const int before = (store().*c.count)();
        const int coins = store().User_coin();
        // If this zero offer stayed pending, buyItem would add nothing and charge nothing, and the
        // checks below would fail.
        shop().itemClick("0", "0", "CatchBall");  // a pending offer replaced by the next one
        ASSERT_TRUE(press(std::string("UIShopPanelController.") + c.operation)) << c.operation;
        ASSERT_TRUE(press("UIShopPanelController.buyItem"));
        EXPECT_EQ((store().*c.count)() - before, c.added) << c.operation;
        EXPECT_EQ(coins - store().User_coin(), shop().cost) << c.operation;
        // Rules out a free purchase, which would pass the comparison above with 0 on both sides.
        EXPECT_GT(shop().cost, 0);
    }
}

TEST_F(Shop, AnOfferThatIsNotACountAPriceAndAnItemIsRefused) {
    // Each row breaks one part only: a count that is no number, a negative price, an unknown item.
    for (auto [count, price, item] : {std::tuple{"x", "10", "Lure"}, std::tuple{"1", "-5", "Lure"},
                                      std::tuple{"1", "10", "Bean"}}) {
        shop().itemClick(count, price, item);
        EXPECT_FALSE(shown(shop().buyConfirm)) << count << " " << price << " " << item;
    }
    EXPECT_EQ(store().User_coin(), 100);
}

TEST_F(Shop, OpeningFromATapKeepsTheStateAndClosingFromTheCatchScreenReturnsThere) {
    // This way in shows the shop but leaves the state at OnMap, unlike ShowShop, which sets
    // OnPanelShow.
    map().ShowNoMoreDinoBall();
    EXPECT_TRUE(shown(map().ShopPanel));
    EXPECT_EQ(map().CurrentMapState(), MapState::OnMap);
    map().CloseShop();
    step();
    EXPECT_FALSE(shown(map().ShopPanel));

    int resumed = 0;
    map().OnCloseShop.subscribe([&] { ++resumed; });
    auto& dino = world().create_object("Dino");
    // With a catch under way, CloseShop must go back to OnCatch rather than OnMap and notify
    // OnCloseShop once.
    map().GoCatch(dino);
    map().ShowShop();
    EXPECT_EQ(map().CurrentMapState(), MapState::OnPanelShow);
    ASSERT_TRUE(press("UIMapController.CloseShop"));
    EXPECT_EQ(resumed, 1);
    EXPECT_EQ(map().CurrentMapState(), MapState::OnCatch);
    // Once the catch is over, the same open and close must end in OnMap, so the earlier return to
    // OnCatch must not stick.
    map().ExitCatch(false);
    map().ShowShop();
    map().CloseShop();
    EXPECT_EQ(map().CurrentMapState(), MapState::OnMap);
}

}  // namespace
}  // namespace mapscreen_test
