# The reply a text-services port sends back: bytes from another process.
orvane_fuzzer(fuzz_kerrow_reply KerrowReply_fuzz.cpp orvane_activation)
