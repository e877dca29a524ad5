/*
 * Checks the one-line system description built from os-release text, and which file it is taken
 * from. The first test passes raw bytes straight to the parser; the second writes a real file to a
 * temporary directory and hands over a list of paths to try in order.
 */
#include "Platform/OsRelease.h"

#include <QTemporaryDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace orvane;

TEST(OsRelease, DescriptionFollowsTheFileFormat)
{
    struct Case {
        const char* text;
        const char* expected;
    };
    // PRETTY_NAME wins when it has a value; an empty one counts as absent. Next comes NAME,
    // followed by VERSION or VERSION_ID if there is one, so Alpine with 3.19.1 gives "Alpine
    // 3.19.1". With neither name the result is "Linux".
    const Case cases[] = {
        {"PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\n",
         "Debian GNU/Linux 12 (bookworm)"},
        {"NAME=Fedora\nVERSION=\"39 (Workstation Edition)\"\n", "Fedora 39 (Workstation Edition)"},
        {"NAME='Arch Linux'\n", "Arch Linux"},
        {"NAME=Alpine\nVERSION_ID=3.19.1\n", "Alpine 3.19.1"},
        {"", "Linux"},
        {"# only a comment\n\n=nokey\n", "Linux"},
        {"PRETTY_NAME=\"\"\nNAME=Void\n", "Void"},
        // Shell escapes inside double quotes; a trailing comment after an unquoted value.
        {"PRETTY_NAME=\"Say \\\"hi\\\" \\$HOME\"\n", "Say \"hi\" $HOME"},
        {"PRETTY_NAME=Gentoo # rolling\n", "Gentoo"},
        // Hostile values never break the report's one line.
        {"PRETTY_NAME=\"Evil\\\rOS\t2\"\n", "EvilOS2"},
        {"PRETTY_NAME=\"unterminated\n", "unterminated"},
        {"PRETTY_NAME=\"\xff\xfe broken utf8\"\n", "\xef\xbf\xbd\xef\xbf\xbd broken utf8"},
    };
    // Bytes that are not valid UTF-8 become one replacement character each, so the two bad bytes
    // above turn into two of them.
    for (const Case& c : cases)
        EXPECT_EQ(osReleaseDescription(QByteArray(c.text)), QString::fromUtf8(c.expected)) << c.text;
}

TEST(OsRelease, ReadsTheFirstReadableFileAndNeverClaimsAMajorVersion)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString second = dir.filePath(QStringLiteral("os-release"));
    QFile file(second);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("NAME=Debian\nVERSION=\"12 (bookworm)\"\n");
    // Closing flushes the text to disk, which has to happen before the file is read through its
    // path.
    file.close();

    const OperatingSystem os = linuxOperatingSystem({dir.filePath(QStringLiteral("missing")), second});
    // The last member, the major version, stays empty although the file says 12.
    EXPECT_EQ(os, (OperatingSystem{QStringLiteral("OS"), QStringLiteral("Debian 12 (bookworm)"), std::nullopt}));

    const OperatingSystem none = linuxOperatingSystem({dir.filePath(QStringLiteral("missing"))});
    EXPECT_EQ(none, (OperatingSystem{QStringLiteral("OS"), QStringLiteral("Linux"), std::nullopt}));
}
