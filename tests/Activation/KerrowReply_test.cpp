// Reading the error code out of a port's reply: anything but a dictionary
// holding a 32-bit number under the key is refused.
#include "Activation/KerrowInternal.h"
#include "Platform/PrivateServices.h"
#include "Platform/PropertyList.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace orvane;

namespace {

// `value` goes in unescaped, so a caller passes a whole element such as "<integer>0</integer>".
// The text before "<dict>" is 59 characters long, which is why the "cut short" case, keeping 60,
// ends right after the opening bracket of that tag.
std::string xmlReply(const std::string& value)
{
    // Appended piece by piece: GCC 14 at -O2 warns falsely (array-bounds)
    // on a chain of std::string temporaries.
    std::string reply = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>";
    reply += kTSMReplyErrorKey;
    reply += "</key>";
    reply += value;
    reply += "</dict></plist>";
    return reply;
}

// Folds the return value and the out-value into one optional, so a refusal compares as nullopt and
// a table row needs just one expected value.
std::optional<std::int32_t> read(const QByteArray& bytes)
{
    // A start value that no case expects: a reader that reported success without writing the code
    // would show up as 12345.
    std::int32_t code = 12345;
    if (!KerrowReadServerError(bytes.constData(), static_cast<std::size_t>(bytes.size()), &code))
        return std::nullopt;
    return code;
}

std::optional<std::int32_t> read(const std::string& text)
{
    return read(QByteArray::fromStdString(text));
}

// A reply dictionary in either encoding, with an extra string entry of
// `padding` characters.
QByteArray encodedReply(plist_t number, PropertyListFormat format, std::size_t padding = 0)
{
    const PlistPtr dict(plist_new_dict());
    // The dictionary takes ownership of `number`, so a caller hands over a fresh node each time
    // and must not free it. It is released together with `dict`.
    plist_dict_set_item(dict.get(), kTSMReplyErrorKey, number);
    if (padding > 0)
        plist_dict_set_item(dict.get(), "padding", plist_new_string(std::string(padding, 'x').c_str()));
    // A failed encoding turns into an empty array, which the reader refuses like the "empty" case,
    // so a test expecting a number then fails.
    return encodePropertyList(dict.get(), format).value_or(QByteArray());
}

} // namespace

TEST(KerrowReply, OnlyA32BitNumberUnderTheKeyIsRead)
{
    struct Case {
        const char* what;
        std::string text;
        std::optional<std::int32_t> code;
    };
    // The rows probe both ends of the 32-bit range: 2147483647 passes and 2147483648 does not.
    // 18446744073709551615 has the same 64 bits as -1, so a reader that ignored the sign would
    // take it for the valid code -1, accepted one row earlier. Reals count when they are whole and
    // in range: 7.0 gives 7, while 7.5, 3e9 and nan are refused.
    const Case cases[] = {
        {"accepted", xmlReply("<integer>0</integer>"), 0},
        {"rejected", xmlReply("<integer>-25</integer>"), -25},
        {"largest", xmlReply("<integer>2147483647</integer>"), 2147483647},
        {"smallest", xmlReply("<integer>-2147483648</integer>"), -2147483647 - 1},
        {"one above", xmlReply("<integer>2147483648</integer>"), std::nullopt},
        {"one below", xmlReply("<integer>-2147483649</integer>"), std::nullopt},
        {"minus one", xmlReply("<integer>-1</integer>"), -1},
        {"all 64 bits set, unsigned", xmlReply("<integer>18446744073709551615</integer>"), std::nullopt},
        {"above 64 bits", xmlReply("<integer>99999999999999999999999</integer>"), std::nullopt},
        {"a whole real", xmlReply("<real>7.0</real>"), 7},
        {"a fraction", xmlReply("<real>7.5</real>"), std::nullopt},
        {"a real out of range", xmlReply("<real>3e9</real>"), std::nullopt},
        {"not a number", xmlReply("<real>nan</real>"), std::nullopt},
        {"a string", xmlReply("<string>0</string>"), std::nullopt},
        {"a boolean", xmlReply("<false/>"), std::nullopt},
        {"a dictionary", xmlReply("<dict/>"), std::nullopt},
        {"another key", "<plist><dict><key>error</key><integer>0</integer></dict></plist>", std::nullopt},
        {"an array at the root", "<plist><array><integer>0</integer></array></plist>", std::nullopt},
        {"a number at the root", "<plist><integer>0</integer></plist>", std::nullopt},
        {"no property list", "error 0", std::nullopt},
        {"cut short", xmlReply("<integer>0</integer>").substr(0, 60), std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(read(c.text), c.code) << c.what;

    // The length of 10 is deliberately not zero, so the null pointer itself has to be noticed
    // before any byte is read.
    std::int32_t code = 99;
    EXPECT_FALSE(KerrowReadServerError(nullptr, 10, &code));
    EXPECT_EQ(code, 99) << "a refused reply leaves the out-value alone";
}

TEST(KerrowReply, BinaryRepliesAreReadLikeXML)
{
    EXPECT_EQ(read(encodedReply(plist_new_uint(0), PropertyListFormat::Binary)), 0);
    // A negative integer has to survive the binary encoding with its sign, hence a node from
    // newPropertyListInteger instead of plist_new_uint.
    EXPECT_EQ(read(encodedReply(newPropertyListInteger(-77609), PropertyListFormat::Binary)),
              -77609);
    EXPECT_EQ(read(encodedReply(plist_new_real(-3.0), PropertyListFormat::Binary)), -3);
    EXPECT_EQ(read(encodedReply(plist_new_string("0"), PropertyListFormat::Binary)), std::nullopt);
    // A binary property list is located from its last 32 bytes, so losing 10 of them leaves a
    // parser without valid offsets, although the entry itself is still in the data.
    QByteArray broken = encodedReply(plist_new_uint(0), PropertyListFormat::Binary);
    broken.truncate(broken.size() - 10); // the trailer is gone
    EXPECT_EQ(read(broken), std::nullopt);
}

TEST(KerrowReply, HugeRepliesAreNotParsed)
{
    // One padding character is used instead of none because with 0 the "padding" entry would be
    // left out altogether and its markup would not be measured.
    const QByteArray base = encodedReply(plist_new_uint(0), PropertyListFormat::XML, 1);
    // In XML each 'x' adds one byte, and `base` already contains one of them, hence the + 1. With
    // a limit of 1000 and a base of 300 bytes, fill would be 701 and the reply 299 + 701 = 1000
    // bytes.
    const std::size_t fill = kKerrowMaxReplyBytes - static_cast<std::size_t>(base.size()) + 1;
    const QByteArray atLimit = encodedReply(plist_new_uint(0), PropertyListFormat::XML, fill);
    // Stops the test if the size is off, since the next two checks mean something only when they
    // sit exactly at the limit and one byte above it.
    ASSERT_EQ(atLimit.size(), kKerrowMaxReplyBytes);
    EXPECT_EQ(read(atLimit), 0);
    EXPECT_EQ(read(encodedReply(plist_new_uint(0), PropertyListFormat::XML, fill + 1)), std::nullopt);
    EXPECT_EQ(read(encodedReply(plist_new_uint(0), PropertyListFormat::Binary, 1 << 20)), std::nullopt);
}

TEST(KerrowSleep, ResumesAfterEveryInterruptionForTheRemainingTime)
{
    struct Call {
        long seconds;
        long nanoseconds;
    };
    // Static locals can be used by the lambda without a capture, so it still converts to a plain
    // function pointer. They outlive a run of the test, which is why they are set again before
    // each use.
    static std::vector<Call> calls;
    static int interruptions;
    static int failure;
    const auto fake = [](const struct timespec* request, struct timespec* remaining) -> int {
        calls.push_back({static_cast<long>(request->tv_sec), request->tv_nsec});
        if (interruptions > 0) {
            --interruptions;
            remaining->tv_sec = 0;
            // Half of the requested nanoseconds is reported as left, so each resumed call can be
            // told apart from a restart with the full time.
            remaining->tv_nsec = request->tv_nsec / 2;
            errno = EINTR;
            return -1;
        }
        if (failure != 0) {
            errno = failure;
            return -1;
        }
        return 0;
    };

    calls.clear();
    interruptions = 2;
    failure = 0;
    // 1234 ms is split into 1 s and 234000000 ns. The first interruption leaves 117000000 ns, the
    // second 58500000 ns, and the third call completes.
    EXPECT_EQ(KerrowSleepResuming(1234, fake), 0);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].seconds, 1);
    EXPECT_EQ(calls[0].nanoseconds, 234000000L);
    EXPECT_EQ(calls[1].seconds, 0);
    EXPECT_EQ(calls[1].nanoseconds, 117000000L);
    EXPECT_EQ(calls[2].nanoseconds, 58500000L);

    calls.clear();
    // `interruptions` has already been counted down to 0, so the fake goes straight to this error
    // and a single call is recorded.
    failure = EINVAL;
    EXPECT_EQ(KerrowSleepResuming(50, fake), -1) << "other errors end the sleep";
    EXPECT_EQ(calls.size(), 1u);
}
