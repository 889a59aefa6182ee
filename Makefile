# The front door: `make demo` runs the simulated host on the sample, `make test` runs every test.
JOBS ?= $(shell nproc)
RELEASE := build/release
ASAN := build/asan
WINDOWS := build/windows
CMAKE_FLAGS := -G Ninja -Wno-dev

.PHONY: deps check-layers release asan windows demo test test-release test-asan test-windows bench fuzz clean

deps:
	@sh scripts/install-deps

release: deps
	@cmake -S . -B $(RELEASE) $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(RELEASE) -j $(JOBS)

asan: deps
	@cmake -S . -B $(ASAN) $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=Debug -DPEXA_SANITIZE=ON -DPEXA_BENCH=OFF >/dev/null
	@cmake --build $(ASAN) -j $(JOBS)

# The Windows DLL, pexa-host.exe and the Windows test programs (mingw-w64; run under wine64).
windows: deps
	@sh scripts/windows/cross-polyclipping $(WINDOWS)/deps
	@sh scripts/windows/cross-pcre2 $(WINDOWS)/deps
	@JOBS=$(JOBS) sh scripts/windows/cross-googletest $(WINDOWS)/deps
	@cmake -S . -B $(WINDOWS) $(CMAKE_FLAGS) -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64.cmake \
	  -DCMAKE_BUILD_TYPE=Release -DPEXA_WINDOWS_DEPS=$(CURDIR)/$(WINDOWS)/deps -DPEXA_LINUX_BUILD=$(CURDIR)/$(RELEASE) >/dev/null
	@cmake --build $(WINDOWS) -j $(JOBS)

demo: release
	@rm -rf out/demo out/demo-*
	@rm -rf out/demo out/demo-events out/demo-ui out/demo-svg out/demo-batch out/demo-batch34
	@$(RELEASE)/pexa-host --doc examples/sample-document.json --steps examples/steps.jsonl --out out/demo
	@$(RELEASE)/pexa-host --steps examples/native-events.jsonl --out out/demo-events >/dev/null
	@$(RELEASE)/pexa-host --steps examples/native-ui.jsonl --out out/demo-ui >/dev/null
	@$(RELEASE)/pexa-host --doc examples/artwork.svg --steps examples/artwork-steps.jsonl --out out/demo-svg >/dev/null
	@$(RELEASE)/pexa-host --doc examples/legacy-document.json --steps examples/legacy-steps.jsonl --out out/demo-legacy >/dev/null
	@rm -rf out/demo-text && $(RELEASE)/pexa-host --doc examples/text-document.json --steps examples/text-steps.jsonl --out out/demo-text >/dev/null && echo "text operations: $(CURDIR)/out/demo-text (replies.jsonl, document.json, document.png)"
	@rm -rf out/demo-tools && $(RELEASE)/pexa-host --doc examples/sample-document.json --steps examples/tools-steps.jsonl --out out/demo-tools >/dev/null && echo "selection tools and overlay: $(CURDIR)/out/demo-tools (replies.jsonl, keys.txt, marquee-drag.png, overlay.png)"
	@$(RELEASE)/pexa-host --doc examples/outline-document.json --steps examples/outline-steps.jsonl --out out/demo-outline >/dev/null && echo "underbase, bleed line and UV plates: $(CURDIR)/out/demo-outline (replies.jsonl, document.png)"
	@$(RELEASE)/pexa-host --doc examples/batch34-document.json --steps examples/batch34-steps.jsonl --out out/demo-batch34 >/dev/null && echo "raster levels, a masked photo cropped, a redundant mask released, shapes grouped: $(CURDIR)/out/demo-batch34 (replies.jsonl, document.png)"
	@$(RELEASE)/pexa-host --steps examples/tool-settings-steps.jsonl --out out/demo-tool-settings >/dev/null && echo "tool settings dialog (no desktop here: the error event): $(CURDIR)/out/demo-tool-settings (events.jsonl, PexaRur.log)"
	@rm -rf out/demo-scene && $(RELEASE)/pexa-host --doc examples/sample-document.json --steps examples/scene-steps.jsonl --out out/demo-scene >/dev/null && echo "interactive scene: $(CURDIR)/out/demo-scene (replies.jsonl, events.jsonl)"
	@rm -rf out/demo-scene-commit && $(RELEASE)/pexa-host --doc examples/sample-document.json --steps examples/scene-commit-steps.jsonl --out out/demo-scene-commit >/dev/null && echo "a measuring scene clicked and committed: $(CURDIR)/out/demo-scene-commit (replies.jsonl, preview.png, committed.png, document.json)"
	@rm -rf out/demo-live && $(RELEASE)/pexa-host --doc examples/sample-document.json --steps examples/live-steps.jsonl --out out/demo-live >/dev/null && echo "live object: $(CURDIR)/out/demo-live (before.png, after.png, replies.jsonl)"
	@echo "results: $(CURDIR)/out/demo (replies.jsonl, PexaRur.log, document.json, document.png)"
	@echo "panel events: $(CURDIR)/out/demo-events (replies.jsonl, events.jsonl, PexaRur.log)"
	@echo "native menu command: $(CURDIR)/out/demo-ui (replies.jsonl, events.jsonl, PexaRur.log)"
	@echo "imported SVG: $(CURDIR)/out/demo-svg (replies.jsonl, document.json, document.png, host.log)"
	@$(RELEASE)/pexa-host --doc examples/trap-document.json --steps examples/trap-steps.jsonl --out out/demo-trap >/dev/null && echo "trapped cards: $(CURDIR)/out/demo-trap (replies.jsonl, document.json, document.png)"
	@$(RELEASE)/pexa-host --doc examples/batch-document.json --steps examples/batch-steps.jsonl --out out/demo-batch >/dev/null && echo "batch commands (query, bounds, snapshot redrawn, palette colour, quick clone, transform): $(CURDIR)/out/demo-batch (replies.jsonl, document.png)"
	@$(RELEASE)/pexa-host --doc examples/text3-document.json --steps examples/text3-steps.jsonl --out out/demo-text3 >/dev/null && echo "variable-data cards with barcodes and QR codes: $(CURDIR)/out/demo-text3 (replies.jsonl, document.png)"
	@$(RELEASE)/pexa-host --doc examples/ocr-document.json --steps examples/ocr-steps.jsonl --out out/demo-ocr >/dev/null && echo "OCR text placed in exact fonts: $(CURDIR)/out/demo-ocr (replies.jsonl, document.png)"

# Before anything is built: every include line follows the layer order (sdk, platform, core,
# artwork, features, plugin), and no files include each other in a circle.
check-layers:
	@python3 scripts/check-layers --textual
	@python3 scripts/check-circles

# Once built: the headers each compilation read follow the order too (tests and benchmarks
# included), and a feature's objects reach another feature only through its services.h.
test-release: check-layers release
	@python3 scripts/check-layers $(RELEASE)
	@python3 scripts/check-feature-symbols $(RELEASE)
	@cd $(RELEASE) && ctest -j $(JOBS) --output-on-failure

test-asan: check-layers asan
	@cd $(ASAN) && ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizers/lsan.supp \
	  UBSAN_OPTIONS=print_stacktrace=1 ctest -j $(JOBS) --output-on-failure

# Every wineserver of the run is ended, whatever the tests gave.
test-windows: windows release
	@cd $(WINDOWS) && { ctest -j $(JOBS) --output-on-failure; rc=$$?; sh $(CURDIR)/scripts/windows/wine-stop wine; exit $$rc; }

test: test-release test-asan test-windows

bench: release
	@for b in $(RELEASE)/bench/*_bench; do echo "== $$b"; $$b --benchmark_min_time=0.2 || exit 1; done

# About a minute of libFuzzer on the JSON parser (kept out of `make test`).
fuzz:
	@sh scripts/fuzz

clean:
	@rm -rf build out
