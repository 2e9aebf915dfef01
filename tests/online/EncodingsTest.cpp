// The web encodings and the small XML reader against fixed vectors.
#include "online/callbooks/XmlTag.h"
#include "online/encode/WebEncodings.h"

#include <QTemporaryDir>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace qv;

TEST(URLEncode, TableOfCharacters)
{
    // Letters, digits and !"()*+,-._` pass through. The space and the other listed characters
    // become %XX in upper case. '%' becomes %25, so text already encoded is encoded again ("%41"
    // gives "%2541").
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"ABCabc019", "ABCabc019"},
        {"%41", "%2541"},
        {"a b", "a%20b"},
        {"<>#{}|\\^~[]';/?:@=&$", "%3C%3E%23%7B%7D%7C%5C%5E%7E%5B%5D%27%3B%2F%3F%3A%40%3D%26%24"},
        {"!\"()*+,-._`", "!\"()*+,-._`"},
        {"100% & 5", "100%25%20%26%205"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(URLEncode(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
}

TEST(Base64, Rfc4648VectorsAndFiles)
{
    // One, two and three trailing bytes give "==", "=" and no padding.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(EncodeBase64(QByteArray(in)), QString::fromLatin1(out)) << in;

    QTemporaryDir dir;
    const QString empty = dir.filePath(QStringLiteral("empty.tq8"));
    const QString bin = dir.filePath(QStringLiteral("bin.tq8"));
    // Opening for writing is enough to create the empty file.
    QFile(empty).open(QIODevice::WriteOnly);
    QFile f(bin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The length 5 is given because the literal starts with a NUL byte.
    f.write(QByteArray("\x00\xff\x10\r\n", 5));
    f.close();
    // An empty file and a missing one both give an empty string.
    EXPECT_EQ(FileToBase64(empty), QString());
    EXPECT_EQ(FileToBase64(bin), QStringLiteral("AP8QDQo="));
    EXPECT_EQ(FileToBase64(dir.filePath(QStringLiteral("missing"))), QString());
}

TEST(FormBody, EveryValueComesBackWhole)
{
    const QList<QPair<QString, QString>> pairs = {
        {QStringLiteral("p"), QStringLiteral("a+b&c=d%20 e#f")},
        {QStringLiteral("adif"), QStringLiteral("<CALL:6>DL1ABC<COMMENT:5>caf\u00e9 <EOR>")},
        {QStringLiteral("k&y"), QStringLiteral("")},
    };
    const QByteArray body = formBody(pairs);
    // '+' goes out as %2B so a server does not read it as a space, and '%' as %25.
    EXPECT_TRUE(body.contains("a%2Bb%26c%3Dd%2520%20e%23f"));
    // Read back as a server reads a form.
    QUrlQuery q(QString::fromLatin1(body));
    const auto items = q.queryItems(QUrl::FullyDecoded);
    // The empty value and the '&' in a key still give exactly three items.
    ASSERT_EQ(items.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(items[i].first, pairs[i].first);
        EXPECT_EQ(items[i].second, pairs[i].second);
    }
}

TEST(XMLParseTag, Cases)
{
    struct Case {
        const char* tag;
        const char* text;
        const char* out;
    };
    // The result runs from the first opening tag to the last closing tag, so a repeated tag gives
    // everything between them. No tag, or a closing tag before any opening one, gives an empty
    // string.
    const Case cases[] = {
        {"key", "<Session><Key>abc</Key></Session>", "abc"},
        {"x", "a<x>1</x>b<x>2</x>", "1</x>b<x>2"},
        {"x", "no tags here", ""},
        {"x", "only </x> closing", ""},
        {"x", "</x> before <x>", ""},
        {"Bio", "<Bio> a <bio>http://b/c</bio> d </Bio>", " a <bio>http://b/c</bio> d "},
        {"bio", "<bio>http://b/c</bio>", "http://b/c"},
        {"insert", "<insert></insert>", ""},
        {"", "<>x</>", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(XMLParseTag(QString::fromLatin1(c.tag), QString::fromLatin1(c.text)), QString::fromLatin1(c.out))
            << c.tag << " in " << c.text;
}
