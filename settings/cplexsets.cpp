#include "settings/cplexsets.h"

#include "settings/fileio.h"
#include "settings/inifile.h"
#include "settings/storeerror.h"
#include "settings/xmltext.h"

#include <pugixml.hpp>

#include <cstring>
#include <new>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace Configs {

Error::Error(int number, std::string source, std::string description)
    : std::runtime_error(description),
      number_(number),
      source_(std::move(source)),
      description_(std::move(description))
{
}

_cPlexsets::~_cPlexsets() = default;

namespace {

using namespace detail;

// Source of errors raised inside a member before the member re-raises them under its own name.
const std::string kInnerSource = "Configs";

bool isElement(pugi::xml_node node, const char *name)
{
    return node.type() == pugi::node_element && std::strcmp(node.name(), name) == 0;
}

// True when one of the element's NAME children has exactly this text.
bool hasName(pugi::xml_node node, std::string_view name)
{
    for (pugi::xml_node child = node.child("NAME"); child; child = child.next_sibling("NAME")) {
        if (nodeText(child) == name)
            return true;
    }
    return false;
}

// The tests of one lookup: which element is the section, key list, key or value asked for. Each
// element's NAME children are compared at most once per lookup, so a walk over the document stays
// linear however many names or values one element holds (every VALUE of a key asks about the
// same key, every KEY of a list about the same section).
class Lookup {
public:
    explicit Lookup(std::string_view section, std::string_view key = {}) : section_(section), key_(key) {}

    bool isSection(pugi::xml_node node) { return isElement(node, "SECTION") && named(node, section_, sectionSeen_); }
    bool isKeyList(pugi::xml_node node) { return isElement(node, "KEYLIST") && isSection(node.parent()); }
    bool isKey(pugi::xml_node node)
    {
        return isElement(node, "KEY") && named(node, key_, keySeen_) && isKeyList(node.parent());
    }
    bool isValue(pugi::xml_node node) { return isElement(node, "VALUE") && isKey(node.parent()); }

private:
    using Seen = std::unordered_map<const pugi::xml_node_struct *, bool>;
    static bool named(pugi::xml_node node, std::string_view name, Seen &seen)
    {
        const auto [it, added] = seen.try_emplace(node.internal_object(), false);
        if (added)
            it->second = hasName(node, name);
        return it->second;
    }

    std::string_view section_;
    std::string_view key_;
    Seen sectionSeen_;
    Seen keySeen_;
};

// The node after `node` in document order, staying inside the subtree of `top`.
pugi::xml_node nextWithin(pugi::xml_node node, pugi::xml_node top)
{
    if (node.first_child())
        return node.first_child();
    while (node != top && !node.next_sibling())
        node = node.parent();
    return node == top ? pugi::xml_node() : node.next_sibling();
}

void requireXmlText(const std::string &text, const char *what)
{
    if (!isXmlText(text))
        raise(ErrInvalidCall, kInnerSource, std::string(what) + " holds a character an XML file cannot hold");
}

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

// Runs a member's body; any failure is raised again with the member's name as source and
// "\r\n<member>" appended to its description.
template <class Body>
auto trapped(const char *member, Body &&body) -> decltype(body())
{
    try {
        return body();
    } catch (const Error &e) {
        throw Error(e.number(), member, e.description() + "\r\n" + member);
    } catch (const std::bad_alloc &) {
        throw Error(ErrOutOfMemory, member, std::string(baseDescription(ErrOutOfMemory)) + "\r\n" + member);
    } catch (const std::exception &e) {
        throw Error(ErrInternal, member,
                    std::string(baseDescription(ErrInternal)) + ": " + e.what() + "\r\n" + member);
    }
}

// The settings store on one XML file. Each object keeps its own copy of the file in memory;
// releasing it writes nothing.
class cPlexsets final : public _cPlexsets {
public:
    void Sync() override
    {
        trapped("Sync", [&] {
            if (m_Doc)
                save();
        });
    }

    bool DeleteSetting(const std::string &sSection, const std::string &sKeyName, bool bSkipSave) override
    {
        return trapped("DeleteSetting", [&] {
            if (!m_Bound)
                return false;
            requireRoot();
            Lookup lookup(sSection, sKeyName);
            const pugi::xml_node key = first([&](pugi::xml_node n) { return lookup.isKey(n); });
            if (!key)
                return false;
            key.parent().remove_child(key);
            if (!bSkipSave)
                save();
            return true;
        });
    }

    bool SaveSetting(const std::string &sSection, const std::string &sKeyName, const std::string &sValue,
                     bool bSkipSave) override
    {
        return trapped("SaveSetting", [&] {
            if (!m_Bound)
                return false;
            requireRoot();
            requireXmlText(sSection, "The section name");
            requireXmlText(sKeyName, "The key name");
            requireXmlText(sValue, "The value");
            bool updated = false;
            Lookup lookup(sSection, sKeyName);
            const pugi::xml_node value = first([&](pugi::xml_node n) { return lookup.isValue(n); });
            if (value) {
                setNodeText(value, sValue);
                updated = true;
            } else {
                pugi::xml_node keyList = first([&](pugi::xml_node n) { return lookup.isKeyList(n); });
                if (!keyList) {
                    pugi::xml_node sectionList =
                            isElement(m_Root, "INISCHEMA") ? m_Root.child("SECTIONLIST") : pugi::xml_node();
                    if (!sectionList)
                        raise(ErrNoSectionList, kInnerSource, "cannot add the section");
                    pugi::xml_node section = sectionList.append_child("SECTION");
                    setNodeText(section.append_child("NAME"), sSection);
                    keyList = section.append_child("KEYLIST");
                }
                pugi::xml_node key = keyList.append_child("KEY");
                setNodeText(key.append_child("NAME"), sKeyName);
                setNodeText(key.append_child("VALUE"), sValue);
            }
            if (!bSkipSave)
                save();
            return updated;
        });
    }

    std::string GetSetting(const std::string &sSection, const std::string &sKeyName,
                           const std::string &sDefaultValue) override
    {
        return trapped("GetSetting", [&] {
            if (!m_Bound)
                return std::string();
            requireRoot();
            Lookup lookup(sSection, sKeyName);
            const pugi::xml_node value = first([&](pugi::xml_node n) { return lookup.isValue(n); });
            return value ? nodeText(value) : sDefaultValue;
        });
    }

    short GetSection(const std::string &sSection, std::vector<std::string> &sKeyArray,
                     std::vector<std::string> &sValueArray) override
    {
        return trapped("GetSection", [&]() -> short {
            if (!m_Bound)
                return 0;
            requireRoot();
            Lookup lookup(sSection);
            const pugi::xml_node keyList = first([&](pugi::xml_node n) { return lookup.isKeyList(n); });
            if (!keyList)
                return 0;
            std::vector<std::string> names(1);
            std::vector<std::string> values(1);
            size_t count = 0;
            for (pugi::xml_node key = keyList.child("KEY"); key; key = key.next_sibling("KEY")) {
                const pugi::xml_node name = key.child("NAME");
                if (!name)
                    continue;
                if (count == 32767)
                    raise(ErrOverflow, kInnerSource, "the section holds more than 32767 keys");
                if (count > 0) {
                    names.emplace_back();
                    values.emplace_back();
                }
                names[count] = nodeText(name);
                values[count] = nodeText(key.child("VALUE"));
                ++count;
            }
            sKeyArray = std::move(names);
            sValueArray = std::move(values);
            return static_cast<short>(count);
        });
    }

    bool DeleteSection(const std::string &sSection, bool bSkipSave) override
    {
        return trapped("DeleteSection", [&] {
            if (!m_Bound)
                return false;
            requireRoot();
            Lookup lookup(sSection);
            const pugi::xml_node section = first([&](pugi::xml_node n) { return lookup.isSection(n); });
            if (!section)
                return false;
            section.parent().remove_child(section);
            if (!bSkipSave)
                save();
            return true;
        });
    }

    void FileName(const std::string &path) override
    {
        // Failures reach the caller as they are, with "FileName" as source.
        try {
            open(path);
        } catch (const Error &) {
            throw;
        } catch (const std::bad_alloc &) {
            raise(ErrOutOfMemory, "FileName");
        } catch (const std::exception &e) {
            raise(ErrInternal, "FileName", e.what());
        }
    }

    std::string FileName() const override { return m_FileName; }

    bool ConvertINIToXML(std::string &sINIFile, std::string &sXMLFile) override
    {
        return trapped("ConvertINIToXML", [&] {
            const std::string iniPath(stripBlanks(sINIFile));
            std::string bytes;
            if (readWholeFile(iniPath, bytes, kInnerSource) == ReadResult::Missing)
                return false;
            pugi::xml_document doc;
            pugi::xml_node sectionList = doc.append_child("INISCHEMA").append_child("SECTIONLIST");
            for (const IniSection &iniSection : parseIni(bytes)) {
                requireXmlText(iniSection.name, "A section name of the INI file");
                pugi::xml_node section = sectionList.append_child("SECTION");
                setNodeText(section.append_child("NAME"), iniSection.name);
                pugi::xml_node keyList = section.append_child("KEYLIST");
                for (const IniEntry &entry : iniSection.entries) {
                    requireXmlText(entry.key, "A key name of the INI file");
                    requireXmlText(entry.value, "A value of the INI file");
                    pugi::xml_node key = keyList.append_child("KEY");
                    setNodeText(key.append_child("NAME"), entry.key);
                    setNodeText(key.append_child("VALUE"), entry.value);
                }
            }
            writeFileAtomically(sXMLFile, serializeDocument(doc), kInnerSource);
            return true;
        });
    }

private:
    void open(const std::string &path)
    {
        const std::string source = "FileName";
        m_FileName = path;
        m_Doc.reset();
        m_Root = pugi::xml_node();
        m_Bound = true;

        // An existing file that cannot be read raises here and is left alone; the object then
        // holds no document, so Sync cannot overwrite it either.
        std::string bytes;
        const ReadResult read = readWholeFile(path, bytes, source);
        auto doc = std::make_unique<pugi::xml_document>();
        if (read == ReadResult::Ok && !bytes.empty()) {
            switch (parseDocument(bytes, *doc)) {
            case ParseResult::Ok:
                m_Doc = std::move(doc);
                m_Root = m_Doc->document_element();
                return;
            case ParseResult::OutOfMemory:
                raise(ErrOutOfMemory, source, "cannot load '" + path + "'");
            case ParseResult::NotWellFormed:
                // Keep the damaged content under another name before the skeleton replaces it.
                moveAside(path, source);
                doc->reset();
                break;
            }
        }
        // New, empty or damaged file: the empty skeleton, written at once.
        doc->append_child("INISCHEMA").append_child("SECTIONLIST");
        m_Doc = std::move(doc);
        writeFileAtomically(path, serializeDocument(*m_Doc), source);
        m_Root = m_Doc->document_element();
    }

    void requireRoot() const
    {
        if (!m_Root)
            raise(ErrObjectNotSet, kInnerSource, "no settings document is loaded from '" + m_FileName + "'");
    }

    void save() { writeFileAtomically(m_FileName, serializeDocument(*m_Doc), kInnerSource); }

    // The first element in document order, from the root, that the predicate accepts.
    template <class Pred>
    pugi::xml_node first(Pred pred) const
    {
        for (pugi::xml_node n = m_Root; n; n = nextWithin(n, m_Root)) {
            if (n.type() == pugi::node_element && pred(n))
                return n;
        }
        return {};
    }

    std::string m_FileName;
    std::unique_ptr<pugi::xml_document> m_Doc; // null before FileName, or when the file could not be read
    pugi::xml_node m_Root;                     // null until a document with a root is in place
    bool m_Bound = false;                      // FileName was set at least once
};

} // namespace

std::unique_ptr<_cPlexsets> CreateObject(const std::string &classOrProgId)
{
    if (equalsIgnoringCase(classOrProgId, kClassId) || equalsIgnoringCase(classOrProgId, kProgId))
        return std::make_unique<cPlexsets>();
    return nullptr;
}

const char *Version()
{
    return "1.0.0.2";
}

} // namespace Configs
