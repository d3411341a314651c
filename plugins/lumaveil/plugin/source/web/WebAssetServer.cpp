/*
 * Answers browser requests from a zip archive held in memory. Each request first makes sure that
 * the archive is open, turns the path into an entry name, inflates that entry into a byte vector
 * and picks the MIME type from the entry's name. An empty optional means that there is nothing to
 * serve. While the archive is unusable, only the index page is answered, with a built-in notice.
 * The byte-order mark is a separate step that takes a finished resource.
 */
#include "WebAssetServer.h"

#include "LumaveilPageArchive.h"

#include <algorithm>
#include <map>

WebAssetArchive::WebAssetArchive (const void* archiveData, size_t archiveSize) : data (archiveData), size (archiveSize) {}

WebAssetArchive::~WebAssetArchive()
{
    // The zip reader works on a stream that it does not own, so it has to go before the stream
    // does.
    zipFile.reset();
    stream.reset();
}

WebAssetArchive& WebAssetArchive::instance()
{
    // Built on the first call, with initialisation that the language makes safe against concurrent
    // first calls.
    static WebAssetArchive archive { LumaveilPage::lumaveilpage_zip, (size_t) LumaveilPage::lumaveilpage_zipSize };
    return archive;
}

void WebAssetArchive::open()
{
    if (valid)
        return;

    // Same order as in the destructor: no reader may outlive the stream that is about to be
    // replaced.
    zipFile.reset();
    // The false means that the bytes are not copied, so the caller's archive memory must outlive
    // this object.
    stream = std::make_unique<juce::MemoryInputStream> (data, size, false);
    auto candidate = std::make_unique<juce::ZipFile> (*stream);
    // juce::ZipFile reports unreadable data as zero entries rather than by an error, so the entry
    // count is the test. zipFile and valid are set together, which lets callers rely on a non-null
    // reader once isValid() is true.
    if (candidate->getNumEntries() > 0)
    {
        zipFile = std::move (candidate);
        valid = true;
    }
}

const char* const fallbackPage = R"html(<!doctype html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width,initial-scale=1">
<title>LUMAVEIL - WebUI not built</title>
<style>
html, body { margin: 0; height: 100%; font-family: ui-sans-serif, system-ui, sans-serif; background: #181617; color: #F5F3E0; }
body { display: grid; place-items: center; padding: 24px; text-align: center; }
code { background: rgba(255,255,255,0.08); padding: 2px 6px; border-radius: 4px; font-size: 0.9em; }
a { color: #62BEBE; }
h1 { margin: 0 0 16px; font-weight: 500; letter-spacing: 0.04em; }
p { margin: 8px auto; opacity: 0.8; max-width: 520px; line-height: 1.5; }
</style>
</head>
<body>
<main>
<h1>LUMAVEIL - WebUI not built</h1>
<p>The plugin is running, but the embedded React UI hasn't been built yet.</p>
<p>From <code>plugins/lumaveil/webui/</code> run:</p>
<p><code>npm install &amp;&amp; npm run build</code></p>
<p>Then rebuild the plugin, or start <code>npm run dev</code> and build with <code>-DLUMAVEIL_WEB_DEV_SERVER=1</code> for hot-reload iteration.</p>
</main>
</body>
</html>
)html";

juce::String mimeTypeForExtension (const juce::String& extension)
{
    static const std::map<juce::String, juce::String> mimeTypeTable {
        { ".html", "text/html; charset=utf-8" },
        { ".htm", "text/html; charset=utf-8" },
        { ".css", "text/css; charset=utf-8" },
        { ".js", "application/javascript; charset=utf-8" },
        { ".mjs", "application/javascript; charset=utf-8" },
        { ".map", "application/json; charset=utf-8" },
        { ".json", "application/json; charset=utf-8" },
        { ".svg", "image/svg+xml" },
        { ".png", "image/png" },
        { ".jpg", "image/jpeg" },
        { ".jpeg", "image/jpeg" },
        { ".gif", "image/gif" },
        { ".webp", "image/webp" },
        { ".ico", "image/x-icon" },
        { ".woff", "font/woff" },
        { ".woff2", "font/woff2" },
        { ".ttf", "font/ttf" },
        { ".otf", "font/otf" },
        { ".wasm", "application/wasm" },
        { ".txt", "text/plain; charset=utf-8" },
    };

    // The table's keys are lower case, so ".PNG" finds ".png".
    const auto found = mimeTypeTable.find (extension.toLowerCase());
    return found != mimeTypeTable.end() ? found->second : juce::String ("application/octet-stream");
}

namespace
{
juce::String extensionOf (const juce::String& name)
{
    // The last dot counts: "app.min.js" gives ".js". A name without a dot gives an empty
    // extension, which the table lacks, so it is served as a plain byte stream.
    const int dot = name.lastIndexOfChar ('.');
    return dot >= 0 ? name.substring (dot) : juce::String();
}

juce::WebBrowserComponent::Resource makeFallbackResource()
{
    // The length comes from strlen, so the terminating zero is not sent.
    const auto* begin = reinterpret_cast<const std::byte*> (fallbackPage);
    return { std::vector<std::byte> (begin, begin + std::strlen (fallbackPage)), mimeTypeForExtension (".html") };
}
} // namespace

std::optional<juce::WebBrowserComponent::Resource> serveWebAsset (const juce::String& path)
{
    return serveWebAsset (WebAssetArchive::instance(), path);
}

std::optional<juce::WebBrowserComponent::Resource> serveWebAsset (WebAssetArchive& archive, const juce::String& path)
{
    archive.open();

    // Entry names are looked up without a leading slash: "/app.js" becomes "app.js", and "/"
    // becomes empty and then "index.html".
    auto p = path.startsWithChar ('/') ? path.substring (1) : path;
    if (p.isEmpty())
        p = "index.html";

    if (! archive.isValid())
    {
        if (p == "index.html")
            return makeFallbackResource();
        return std::nullopt;
    }

    auto& zip = *archive.getZipFile();
    int index = zip.getIndexOfFileName (p);
    if (index < 0)
    {
        // A path without a dot is one of the page's own routes: the document handles it.
        if (p.containsChar ('.'))
            return std::nullopt;
        // With no entry of that name, "/settings" gets index.html, while "/missing.js" has already
        // been turned down, so a script request never receives HTML.
        index = zip.getIndexOfFileName ("index.html");
        if (index < 0)
            return std::nullopt;
    }

    // For a page route this is the entry of index.html, so the MIME type below comes from the
    // document and not from the requested path.
    const auto* entry = zip.getEntry (index);
    std::unique_ptr<juce::InputStream> entryStream (zip.createStreamForEntry (index));
    if (entry == nullptr || entryStream == nullptr)
        return std::nullopt;

    // A damaged entry that inflates short is still served at its full size, zero-filled where the data ends.
    juce::WebBrowserComponent::Resource resource { std::vector<std::byte> ((size_t) entry->uncompressedSize),
                                                   mimeTypeForExtension (extensionOf (entry->filename)) };
    if (! resource.data.empty())
        entryStream->read (resource.data.data(), (int) resource.data.size());
    return resource;
}

std::optional<juce::WebBrowserComponent::Resource> withUtf8ByteOrderMark (
    std::optional<juce::WebBrowserComponent::Resource> resource)
{
    static constexpr std::byte mark[] { std::byte { 0xef }, std::byte { 0xbb }, std::byte { 0xbf } };
    // Works on the declared type, not on the bytes: images, fonts and an empty optional leave here
    // unchanged, while scripts and JSON get the mark as well.
    if (! resource.has_value() || ! resource->mimeType.containsIgnoreCase ("charset=utf-8"))
        return resource;

    auto& data = resource->data;
    // The size is tested first so that the comparison cannot read past the end of a resource
    // shorter than three bytes.
    const auto marked = data.size() >= std::size (mark) && std::equal (std::begin (mark), std::end (mark), data.begin());
    if (! marked)
        data.insert (data.begin(), std::begin (mark), std::end (mark));
    return resource;
}
