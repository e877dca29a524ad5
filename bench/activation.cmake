# One selection through a simulated text-services port, end to end.
orvane_benchmark(bench_kerrow Kerrow_bench.cpp orvane_activation orvane_sim)
