# The configuration document and the presets document: both are files a user
# can hand us.
orvane_fuzzer(fuzz_appconfig AppConfig_fuzz.cpp orvane_core)
orvane_fuzzer(fuzz_presets PresetStore_fuzz.cpp orvane_core)
