/*
 * Pins the text of each status code, comparing literal numbers instead of the named constants, so
 * that renumbering a constant or rewording a message is noticed.
 */
#include "Activation/Kerrow.h"

#include <gtest/gtest.h>

#include <string>

TEST(KerrowStatus, EveryStatusHasItsText)
{
    struct Case {
        OSStatus status;
        const char* text;
    };
    // The codes from -77600 down to -77614 are listed without a gap. The last three rows lie
    // outside the known values, with -77615 just past the end of the range, and must get the
    // fallback text instead of a null pointer.
    const Case cases[] = {
        {0, "success"},
        {-50, "invalid Carbon parameter"},
        {-77600, "required private API is unavailable"},
        {-77601, "invalid selection options"},
        {-77602, "input source is missing or not selectable"},
        {-77603, "input source is disabled"},
        {-77604, "could not resolve the key-focus process"},
        {-77605, "the focused process has no Text Services Manager port"},
        {-77606, "could not encode the Text Services Manager request"},
        {-77607, "the Text Services Manager returned an invalid reply"},
        {-77608, "Text Services Manager message transport failed"},
        {-77609, "Text Services Manager rejected the activation"},
        {-77610, "key focus changed during activation"},
        {-77611, "no distinct ASCII-capable cycle source is available"},
        {-77612, "TIS does not report the requested source after activation"},
        {-77613, "internal KerrowKit error"},
        {-77614, "operation timed out"},
        {1, "unknown OSStatus"},
        {-77615, "unknown OSStatus"},
        {INT32_MIN, "unknown OSStatus"},
    };
    for (const Case& c : cases) {
        const char* text = KerrowStatusString(c.status);
        // Has to stop the test, because building a std::string from a null pointer on the next
        // line would be undefined behaviour.
        ASSERT_NE(text, nullptr) << c.status;
        EXPECT_EQ(std::string(text), c.text) << c.status;
    }
}
