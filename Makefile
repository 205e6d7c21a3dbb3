# The two commands of the README: `make run` and `make test`.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)
MAKEFLAGS += --no-print-directory

.PHONY: all deps configure build run test test-asan bench fuzz clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@scripts/run-editor $(BUILD_DIR)/orbiscribe

test: build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# The whole suite again under AddressSanitizer, LeakSanitizer and
# UndefinedBehaviorSanitizer. Reports also go to files, so a finding in a child
# process whose exit status a test ignores still fails the run.
ASAN_BUILD_DIR ?= build-asan
SANITIZER_LOGS = $(abspath $(ASAN_BUILD_DIR))/sanitizer-logs
# intercept_tls_get_addr=0: LeakSanitizer's tracking of the dynamic TLS of
# dlopen'ed Qt plugins races with threads ending at exit and crashes its own
# tracer now and then ("Tracer caught signal 11"); not tracking it avoids that.
ASAN_OPTIONS_TEST = detect_leaks=1:intercept_tls_get_addr=0:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:log_path=$(SANITIZER_LOGS)/asan
UBSAN_OPTIONS_TEST = halt_on_error=1:print_stacktrace=1:log_path=$(SANITIZER_LOGS)/ubsan
LSAN_OPTIONS_TEST = suppressions=$(abspath scripts/lsan.supp):print_suppressions=0

test-asan: deps
	@cmake -S . -B $(ASAN_BUILD_DIR) -DCMAKE_BUILD_TYPE=Debug -DORBISCRIBE_SANITIZE=ON \
		-DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >/dev/null
	@cmake --build $(ASAN_BUILD_DIR) -j $(JOBS)
	@rm -rf $(SANITIZER_LOGS) && mkdir -p $(SANITIZER_LOGS)
	@cd $(ASAN_BUILD_DIR) && ASAN_OPTIONS=$(ASAN_OPTIONS_TEST) UBSAN_OPTIONS=$(UBSAN_OPTIONS_TEST) \
		LSAN_OPTIONS=$(LSAN_OPTIONS_TEST) ctest --output-on-failure -j $(JOBS); status=$$?; \
	if [ -n "$$(ls -A $(SANITIZER_LOGS))" ]; then \
		echo "Sanitizer reports:"; cat $(SANITIZER_LOGS)/*; exit 1; \
	fi; exit $$status

# libFuzzer targets built with clang, each run for FUZZ_SECONDS over a copy
# of its starting corpus. Not part of the test suite (which only replays the
# starting corpora).
FUZZ_BUILD_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60

fuzz: deps
	@cmake -S . -B $(FUZZ_BUILD_DIR) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
		-DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DORBISCRIBE_SANITIZE=ON -DORBISCRIBE_FUZZ=ON \
		-DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >/dev/null
	@cmake --build $(FUZZ_BUILD_DIR) -j $(JOBS) --target fuzz_volvellefile fuzz_delimitedtext
	@fuzz/run-fuzzers $(FUZZ_BUILD_DIR) $(FUZZ_SECONDS)

bench: build
	@$(BUILD_DIR)/bench/orbiscribe_bench

clean:
	rm -rf $(BUILD_DIR)
