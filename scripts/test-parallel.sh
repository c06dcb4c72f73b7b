# How many tests ctest runs at a time, shared by scripts/test.sh and
# scripts/sanitize.sh (sourced, not run): twice the cores.
#
# Much of the suite waits rather than computes: the on-screen tests for their
# private Xvfb, its refresh and the window manager; the hosting tests for the
# plug-in binaries they load and through their observation windows; the
# concurrency tests for other threads. At one test per core the cores sit
# partly idle (pinned to two cores, the Release suite kept them 65-160 % busy
# of 200 %); at two per core the waits of one test are filled by the work of
# another: the Release and AddressSanitizer suites ran faster, the
# ThreadSanitizer one (a few long tests) no slower. More per core would hold more
# instrumented programs in memory at once on a machine of many cores (one
# AddressSanitizer test program alone reaches 700 MB).
veldtone_test_parallel=$((2 * $(nproc)))
