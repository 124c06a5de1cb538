# Quick start: `make run` plays the game, `make test` runs every test. Both set up the machine first.
.PHONY: setup release dev run test bench fuzz soak clean

setup:
	@bash scripts/setup.sh

release: setup
	@cmake --preset release >/dev/null
	@cmake --build --preset release

dev: setup
	@cmake --preset dev >/dev/null
	@cmake --build --preset dev

run: setup
	@bash scripts/build_quietly.sh release
	@bash scripts/run.sh

test: dev
	@ctest --preset dev -j $$(nproc)

bench: release
	@bash bench/run_all.sh

fuzz: setup
	@bash fuzz/run_all.sh

soak: release
	@bash scripts/soak.sh

clean:
	rm -rf build
