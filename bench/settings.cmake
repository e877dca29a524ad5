# The settings window with 10,000 rules, drawn offscreen: showing the rules
# page, searching, one edit; memory once shown.
orvane_benchmark(settings_window_bench SettingsWindow_bench.cpp orvane_app)
