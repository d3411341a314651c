#pragma once

#include <juce_gui_extra/juce_gui_extra.h>

#include <memory>
#include <optional>

// Reader of a page archive held in memory. The plug-in has one per process over its embedded archive; it opens on
// the first request and, while the archive yields no entries, again on every later one.
class WebAssetArchive
{
public:
    WebAssetArchive (const void* archiveData, size_t archiveSize);
    ~WebAssetArchive();

    // The process's reader over the embedded page archive.
    static WebAssetArchive& instance();

    void open();
    bool isValid() const { return valid; }
    juce::ZipFile* getZipFile() const { return zipFile.get(); }

private:
    const void* data;
    size_t size;
    std::unique_ptr<juce::InputStream> stream;
    std::unique_ptr<juce::ZipFile> zipFile;
    bool valid = false;

    JUCE_DECLARE_NON_COPYABLE (WebAssetArchive)
};

// The page shown when the plug-in carries no page build.
extern const char* const fallbackPage;

// MIME type for an extension with its leading dot, in any letter case; "application/octet-stream" when unknown.
juce::String mimeTypeForExtension (const juce::String& extension);

// Answers a browser request for a path under the resource root ("/" for the root) from the embedded archive.
std::optional<juce::WebBrowserComponent::Resource> serveWebAsset (const juce::String& path);
std::optional<juce::WebBrowserComponent::Resource> serveWebAsset (WebAssetArchive& archive, const juce::String& path);

// The same resource with a UTF-8 byte-order mark in front when it is UTF-8 text without one. WebKitGTK ignores the
// content type that the framework's Linux back end sends and decodes unmarked documents and style sheets as
// windows-1252; the mark makes it read them as UTF-8. Anything else passes unchanged.
std::optional<juce::WebBrowserComponent::Resource> withUtf8ByteOrderMark (
    std::optional<juce::WebBrowserComponent::Resource> resource);
