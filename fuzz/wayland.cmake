# Decoders of what Wayland desktops send: sway's IPC stream, the
# foreign-toplevel event sequences, the KWin script's reports.
orvane_fuzzer(fuzz_sway_ipc SwayIpc_fuzz.cpp orvane_sway)
orvane_fuzzer(fuzz_foreign_toplevel ForeignToplevel_fuzz.cpp orvane_wlr)
orvane_fuzzer(fuzz_kwin_reports KWinReports_fuzz.cpp orvane_kde)
