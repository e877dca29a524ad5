# The D-Bus answers of the input frameworks (IBus, Fcitx5), as whatever took
# their names could give them, and the IBus address file.
orvane_fuzzer(fuzz_dbus_replies DBusReplies_fuzz.cpp orvane_ibus orvane_fcitx5)
