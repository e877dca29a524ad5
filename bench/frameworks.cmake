# Activation -> verified switch through the IBus and Fcitx5 backends, and the
# idle cost of each backend, against real daemons on a private session bus.
orvane_benchmark(framework_bench ${CMAKE_CURRENT_SOURCE_DIR}/FrameworkBench.cpp
                 orvane_ibus orvane_fcitx5 orvane_activation orvane_switching orvane_sim orvane_platform)
