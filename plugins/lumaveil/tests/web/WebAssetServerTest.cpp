/*
 * Tests how a request path becomes a web resource, using small zip archives built in memory. The
 * expected order is an exact entry name first, after removing one leading slash, then index.html
 * for a path without a dot, and otherwise no resource. An archive that can't be read serves a
 * built-in page for the root and index.html only. The remaining tests cover the MIME type table
 * and the step that puts a byte order mark in front of text resources.
 */
#include "web/WebAssetServer.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace
{
using Entries = std::vector<std::pair<juce::String, juce::String>>;

// A page archive built the way the page's build lays it out, with folder entries and hashed asset names.
juce::MemoryBlock makeArchive (const Entries& entries)
{
    // The builder takes ownership of each stream and reads it only in writeToStream, so the stream
    // is told to keep its own copy of the bytes. Names ending in a slash become folder entries and
    // are stored without compression; other entries use level 9.
    juce::ZipFile::Builder builder;
    for (const auto& [name, content] : entries)
        builder.addEntry (new juce::MemoryInputStream (content.toRawUTF8(), content.getNumBytesAsUTF8(), true),
                          name.endsWithChar ('/') ? 0 : 9, name, juce::Time::getCurrentTime());

    juce::MemoryOutputStream out;
    builder.writeToStream (out, nullptr);
    return out.getMemoryBlock();
}

const Entries pageEntries {
    { "assets/", "" },
    { "assets/index-CW7LU0B5.js", "console.log('page');" },
    { "assets/style-DHVCMRMU.css", "body { margin: 0; }" },
    { "fonts/", "" },
    { "fonts/Inter-Regular.ttf", "ttf bytes" },
    { "index.html", "<!doctype html><title>LUMAVEIL</title>" },
};

juce::String text (const juce::WebBrowserComponent::Resource& resource)
{
    // The resource bytes have no terminating zero, so the length must be passed along.
    return juce::String::fromUTF8 (reinterpret_cast<const char*> (resource.data.data()), (int) resource.data.size());
}

class WebAssetServerTest : public ::testing::Test
{
protected:
    std::optional<juce::WebBrowserComponent::Resource> serve (const juce::String& path)
    {
        return serveWebAsset (archive, path);
    }

    // Must stay declared before archive: members are initialised in declaration order, and the
    // archive is constructed from this block's address and size. Destruction runs in reverse, so
    // the bytes also outlive the archive.
    juce::MemoryBlock data { makeArchive (pageEntries) };
    WebAssetArchive archive { data.getData(), data.getSize() };
};

TEST_F (WebAssetServerTest, RootAndPageRoutesServeTheDocument)
{
    // Both "/" and "" are empty once the slash is gone, and the two presets paths have no dot, so
    // these four fall back to the document. "/index.html" is found by its exact name.
    for (const auto* path : { "/", "", "/index.html", "/presets/spaces", "presets" })
    {
        const auto resource = serve (path);
        // ASSERT rather than EXPECT, because the lines below dereference the optional and the test
        // has to stop if it is empty.
        ASSERT_TRUE (resource.has_value()) << path;
        EXPECT_EQ (text (*resource), "<!doctype html><title>LUMAVEIL</title>") << path;
        EXPECT_EQ (resource->mimeType, "text/html; charset=utf-8") << path;
    }
}

TEST_F (WebAssetServerTest, EntriesAreServedByExactNameWithTheirType)
{
    const auto style = serve ("/assets/style-DHVCMRMU.css");
    ASSERT_TRUE (style.has_value());
    EXPECT_EQ (text (*style), "body { margin: 0; }");
    EXPECT_EQ (style->mimeType, "text/css; charset=utf-8");

    const auto script = serve ("/assets/index-CW7LU0B5.js");
    ASSERT_TRUE (script.has_value());
    EXPECT_EQ (script->mimeType, "application/javascript; charset=utf-8");

    const auto font = serve ("/fonts/Inter-Regular.ttf");
    ASSERT_TRUE (font.has_value());
    EXPECT_EQ (font->mimeType, "font/ttf");

    // This path has no dot, yet it does not get the document: the archive holds an entry named
    // "assets/", and an exact match comes before the route fallback. The result is an empty
    // resource, with the type used when there is no known extension.
    const auto folder = serve ("/assets/");
    ASSERT_TRUE (folder.has_value());
    EXPECT_TRUE (folder->data.empty());
    EXPECT_EQ (folder->mimeType, "application/octet-stream");
}

TEST_F (WebAssetServerTest, MissingFilesWithADotGetNoResource)
{
    // Names are case-sensitive, only one slash is removed, and a dot anywhere marks a file rather than a route.
    for (const auto* path : { "/assets/missing.js", "/INDEX.HTML", "//index.html", "/assets.v2/route", "/fonts/Inter.ttf" })
        EXPECT_FALSE (serve (path).has_value()) << path;
}

TEST (WebAssetServer, ArchiveWithoutDocumentHasNoRouteFallback)
{
    // The archive is readable but has no index.html, so even "/" gets nothing. The built-in page
    // does not step in here, unlike with an unreadable archive.
    const auto data = makeArchive ({ { "assets/app.js", "x" } });
    WebAssetArchive archive { data.getData(), data.getSize() };
    EXPECT_FALSE (serveWebAsset (archive, "/").has_value());
    EXPECT_FALSE (serveWebAsset (archive, "/some/route").has_value());
    EXPECT_TRUE (serveWebAsset (archive, "/assets/app.js").has_value());
}

TEST (WebAssetServer, UnreadableArchiveServesOnlyTheBuiltInPage)
{
    const char garbage[] = "this is not a zip archive";
    const juce::MemoryBlock empty;
    // Covers bytes that are not a zip as well as no bytes at all. The pair type is spelled out so
    // that the braced list has one element type to loop over.
    for (const auto& [bytes, size] : { std::pair<const void*, size_t> { garbage, sizeof (garbage) },
                                       std::pair<const void*, size_t> { empty.getData(), 0 } })
    {
        WebAssetArchive archive { bytes, size };
        for (const auto* path : { "/", "/index.html" })
        {
            const auto page = serveWebAsset (archive, path);
            ASSERT_TRUE (page.has_value());
            EXPECT_EQ (text (*page), juce::String::fromUTF8 (fallbackPage));
            EXPECT_EQ (page->mimeType, "text/html; charset=utf-8");
        }
        // Without a readable archive the route fallback is gone too: this path has no dot and
        // would get the document from a valid archive, but here it gets no resource.
        EXPECT_FALSE (serveWebAsset (archive, "/presets/spaces").has_value());
        EXPECT_FALSE (serveWebAsset (archive, "/assets/index-CW7LU0B5.js").has_value());
        EXPECT_FALSE (archive.isValid());
    }
}

TEST (WebAssetServer, FallbackPageTellsHowToBuildThePage)
{
    // The checks include the tags, so changing the markup around the title, the folder or the
    // build switch fails the test just as changing the words does.
    const juce::String page (fallbackPage);
    EXPECT_TRUE (page.contains ("<title>LUMAVEIL - WebUI not built</title>"));
    EXPECT_TRUE (page.contains ("<code>plugins/lumaveil/webui/</code>"));
    EXPECT_TRUE (page.contains ("<code>-DLUMAVEIL_WEB_DEV_SERVER=1</code>"));
}

TEST (WebAssetServer, MimeTypes)
{
    // Extensions are passed with their dot and matched without regard to case, as ".JPG" shows.
    // "html" without a dot counts as unknown and gets the generic binary type, as does an empty
    // extension.
    const std::pair<const char*, const char*> cases[] = {
        { ".html", "text/html; charset=utf-8" },  { ".htm", "text/html; charset=utf-8" },
        { ".css", "text/css; charset=utf-8" },    { ".js", "application/javascript; charset=utf-8" },
        { ".mjs", "application/javascript; charset=utf-8" },
        { ".map", "application/json; charset=utf-8" },
        { ".json", "application/json; charset=utf-8" },
        { ".svg", "image/svg+xml" },              { ".png", "image/png" },
        { ".jpg", "image/jpeg" },                 { ".JPG", "image/jpeg" },
        { ".jpeg", "image/jpeg" },                { ".gif", "image/gif" },
        { ".webp", "image/webp" },                { ".ico", "image/x-icon" },
        { ".woff", "font/woff" },                 { ".woff2", "font/woff2" },
        { ".ttf", "font/ttf" },                   { ".otf", "font/otf" },
        { ".wasm", "application/wasm" },          { ".txt", "text/plain; charset=utf-8" },
        { "", "application/octet-stream" },       { ".exe", "application/octet-stream" },
        { "html", "application/octet-stream" },
    };
    for (const auto& [extension, type] : cases)
        EXPECT_EQ (mimeTypeForExtension (extension), type) << extension;
}
} // namespace

// Although it stands after the unnamed namespace closes, this test can still use the fixture and
// helpers, since their names stay visible within the same source file.
TEST_F (WebAssetServerTest, UtfTextGetsOneByteOrderMarkAndNothingElseChanges)
{
    const auto mark = juce::String::fromUTF8 ("\xef\xbb\xbf");
    // Takes its argument by value, so the move consumes a copy and the caller's resource stays
    // intact for the comparisons below.
    const auto marked = [] (std::optional<juce::WebBrowserComponent::Resource> r) { return withUtf8ByteOrderMark (std::move (r)); };

    for (const auto* path : { "/", "/assets/style-DHVCMRMU.css", "/assets/index-CW7LU0B5.js" })
    {
        const auto once = marked (serve (path));
        ASSERT_TRUE (once.has_value()) << path;
        // The check above has already shown that this path is served, so the result is
        // dereferenced directly.
        const auto plain = text (*serve (path));
        EXPECT_EQ (juce::String::fromUTF8 (reinterpret_cast<const char*> (once->data.data()), (int) once->data.size()),
                   mark + plain)
            << path;
        // Marking an already marked resource must leave it as it is, or each further pass would
        // add three more bytes.
        EXPECT_EQ (marked (once)->data, once->data) << path;
        EXPECT_EQ (once->mimeType, serve (path)->mimeType) << path;
    }

    const auto font = serve ("/fonts/Inter-Regular.ttf");
    // Font data is binary, so it must come back byte for byte. A missing resource likewise stays
    // missing instead of turning into one that holds only a mark.
    EXPECT_EQ (marked (font)->data, font->data);
    EXPECT_FALSE (marked (std::nullopt).has_value());
}
