/*
 * Reads settings bytes into a pugixml tree under stricter rules than the parser's own, and writes
 * such a tree back as text. parseDocument lets pugixml build the tree with its references still
 * raw, then walks it once: nextNode gives the order, decodeReferences replaces text and attribute
 * values by plain characters, and isXmlText checks the result. From then on the tree holds
 * unescaped text, which nodeText and setNodeText pass through as it is and serializeDocument
 * escapes again. The UTF-8 helpers keep no state and also serve the INI reader.
 */
#include "settings/xmltext.h"

#include <cstring>
#include <vector>

namespace Configs::detail {

namespace {

// Decodes one UTF-8 sequence at s[i]; returns its length, or 0 when it is not well-formed.
size_t decodeUtf8(std::string_view s, size_t i, char32_t &cp)
{
    const auto c = static_cast<unsigned char>(s[i]);
    size_t len;
    if (c < 0x80) {
        cp = c;
        return 1;
    } else if (c >= 0xC2 && c <= 0xDF) {
        cp = c & 0x1F;
        len = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        cp = c & 0x0F;
        len = 3;
    } else if (c >= 0xF0 && c <= 0xF4) {
        cp = c & 0x07;
        len = 4;
    } else {
        // Lead bytes C0 and C1 could only start overlong forms and F5 to FF only values past
        // U+10FFFF, so they fail here like a stray continuation byte.
        return 0;
    }
    if (s.size() - i < len)
        return 0;
    for (size_t k = 1; k < len; ++k) {
        const auto cc = static_cast<unsigned char>(s[i + k]);
        if ((cc & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: E2 82 AC goes from 0x02 to 0x82 to 0x20AC.
        cp = (cp << 6) | (cc & 0x3F);
    }
    // The lead byte alone does not rule out every bad value: E0 80 80 decodes to 0, which is
    // overlong, and F4 90 80 80 to 0x110000, which is out of range.
    if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)))
        return 0;
    if (cp >= 0xD800 && cp <= 0xDFFF)
        return 0;
    return len;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool allBlank(const char *s)
{
    for (; *s; ++s) {
        if (!isBlank(*s))
            return false;
    }
    return true;
}

// The store's own container elements: white space inside them is layout, never content.
bool isContainer(pugi::xml_node node)
{
    static const char *const names[] = {"INISCHEMA", "SECTIONLIST", "SECTION", "KEYLIST", "KEY"};
    if (node.type() != pugi::node_element)
        return false;
    // Names are compared with their case, so an element named "key" is no container and a blank
    // text in it stays content.
    for (const char *name : names) {
        if (std::strcmp(node.name(), name) == 0)
            return true;
    }
    return false;
}

// Replaces entity and character references by what they stand for. Only the five predefined
// entities and references to characters XML allows are accepted; a bare "&" is refused.
bool decodeReferences(std::string_view raw, std::string &out)
{
    out.clear();
    out.reserve(raw.size());
    size_t i = 0;
    while (i < raw.size()) {
        const char c = raw[i];
        if (c != '&') {
            out += c;
            ++i;
            continue;
        }
        const size_t semi = raw.find(';', i + 1);
        if (semi == std::string_view::npos)
            return false;
        const std::string_view ref = raw.substr(i + 1, semi - i - 1);
        if (ref == "amp") {
            out += '&';
        } else if (ref == "lt") {
            out += '<';
        } else if (ref == "gt") {
            out += '>';
        } else if (ref == "quot") {
            out += '"';
        } else if (ref == "apos") {
            out += '\'';
        } else if (ref.size() >= 2 && ref[0] == '#') {
            const bool hex = ref[1] == 'x';
            size_t p = hex ? 2 : 1;
            if (p >= ref.size())
                return false;
            char32_t cp = 0;
            for (; p < ref.size(); ++p) {
                const char d = ref[p];
                unsigned digit;
                if (d >= '0' && d <= '9')
                    digit = static_cast<unsigned>(d - '0');
                else if (hex && d >= 'a' && d <= 'f')
                    digit = static_cast<unsigned>(d - 'a' + 10);
                else if (hex && d >= 'A' && d <= 'F')
                    digit = static_cast<unsigned>(d - 'A' + 10);
                else
                    return false;
                cp = cp * (hex ? 16 : 10) + digit;
                // Checked after every digit, so that a long reference fails early and cp cannot
                // wrap round: at most 0x10FFFF * 16 + 15 is reached, which fits 32 bits.
                if (cp > 0x10FFFF)
                    return false;
            }
            // This also refuses "&#0;", whose NUL would end the value early for code that reads it
            // as a C string.
            if (!isXmlChar(cp))
                return false;
            appendUtf8(out, cp);
        } else {
            return false;
        }
        // Decoding goes on behind the semicolon and never rereads its own output: "&amp;lt;"
        // becomes the text "&lt;", not "<".
        i = semi + 1;
    }
    return true;
}

// True when the text holds a NUL character in the encoding the parser detected.
bool holdsNul(const std::string &bytes, pugi::xml_encoding encoding)
{
    size_t unit = 1;
    switch (encoding) {
    case pugi::encoding_utf16_le:
    case pugi::encoding_utf16_be:
        unit = 2;
        break;
    case pugi::encoding_utf32_le:
    case pugi::encoding_utf32_be:
        unit = 4;
        break;
    default:
        break;
    }
    // Whole units are compared because UTF-16 and UTF-32 text is full of zero bytes: "A" is 41 00
    // in little-endian UTF-16 and holds no NUL.
    for (size_t i = 0; i + unit <= bytes.size(); i += unit) {
        bool zero = true;
        for (size_t k = 0; k < unit && zero; ++k)
            zero = bytes[i + k] == '\0';
        if (zero)
            return true;
    }
    return false;
}

// The next node after `node` in document order.
pugi::xml_node nextNode(pugi::xml_node node)
{
    if (node.first_child())
        return node.first_child();
    // Without children the walk climbs until an ancestor has a next sibling; above the document
    // there is no parent, so the last node is followed by an empty one.
    while (node) {
        if (node.next_sibling())
            return node.next_sibling();
        node = node.parent();
    }
    return {};
}

// Attributes need more escapes than text: a reader turns a raw line feed or tab in an attribute
// into a space, and a raw quote would end the value. CR is escaped in both, and ">" too, so that
// text can never hold "]]>".
void writeEscaped(std::string &out, const char *s, bool attribute)
{
    for (; *s; ++s) {
        switch (*s) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '\r': out += "&#13;"; break;
        case '"':
            out += attribute ? "&quot;" : "\"";
            break;
        case '\n':
            out += attribute ? "&#10;" : "\n";
            break;
        case '\t':
            out += attribute ? "&#9;" : "\t";
            break;
        default: out += *s; break;
        }
    }
}

} // namespace

bool isXmlChar(char32_t cp)
{
    return cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF)
           || (cp >= 0xE000 && cp <= 0xFFFD) || (cp >= 0x10000 && cp <= 0x10FFFF);
}

bool isUtf8(std::string_view text)
{
    for (size_t i = 0; i < text.size();) {
        char32_t cp;
        const size_t len = decodeUtf8(text, i, cp);
        if (len == 0)
            return false;
        i += len;
    }
    return true;
}

bool isXmlText(std::string_view text)
{
    for (size_t i = 0; i < text.size();) {
        char32_t cp;
        const size_t len = decodeUtf8(text, i, cp);
        if (len == 0 || !isXmlChar(cp))
            return false;
        i += len;
    }
    return true;
}

// The caller must pass a code point up to U+10FFFF that is no surrogate; nothing is checked here.
// Example: 0xE9 gives 0xC0 | 3 and 0x80 | 0x29, the bytes C3 A9.
void appendUtf8(std::string &out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string nodeText(pugi::xml_node node)
{
    std::string text;
    if (!node)
        return text;
    if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata)
        return node.value();
    for (pugi::xml_node n = node.first_child(); n;) {
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata)
            text += n.value();
        // Next node in document order without leaving `node`.
        if (n.first_child()) {
            n = n.first_child();
            continue;
        }
        // Climbing stops at `node` itself, so its own siblings are not read. For an element
        // holding "a", a child element with "c", and "d", the result is "acd".
        while (n != node && !n.next_sibling())
            n = n.parent();
        n = (n == node) ? pugi::xml_node() : n.next_sibling();
    }
    return text;
}

// Handles to the old children are invalid afterwards; attributes stay. The text is stored
// unescaped, since serializeDocument escapes it on writing.
void setNodeText(pugi::xml_node node, const std::string &text)
{
    while (node.first_child())
        node.remove_child(node.first_child());
    if (!text.empty())
        node.append_child(pugi::node_pcdata).set_value(text.c_str(), text.size());
}

ParseResult parseDocument(const std::string &bytes, pugi::xml_document &doc)
{
    // Parsed as a fragment, so that text before or after the root element shows as a node of its
    // own (and is refused below) instead of being skipped; the declaration and the document type
    // are kept as nodes so that their place can be checked.
    const unsigned flags = pugi::parse_cdata | pugi::parse_comments | pugi::parse_pi | pugi::parse_eol
                           | pugi::parse_wconv_attribute | pugi::parse_ws_pcdata_single | pugi::parse_fragment
                           | pugi::parse_declaration | pugi::parse_doctype;
    // The flags leave out parse_escapes, so references reach the walk below as written and bad
    // ones can be refused. Line ends are normalised before that, which lets a CR written as
    // "&#13;" survive. pugixml copies the buffer and converts it to UTF-8.
    const pugi::xml_parse_result result =
            doc.load_buffer(bytes.data(), bytes.size(), flags, pugi::encoding_auto);
    if (result.status == pugi::status_out_of_memory)
        return ParseResult::OutOfMemory;
    // In fragment mode the parser accepts a file without any element, hence the separate test for
    // a root.
    if (result.status != pugi::status_ok || !doc.document_element())
        return ParseResult::NotWellFormed;
    // The parser ends at a NUL character: whatever follows it would be dropped unseen.
    if (holdsNul(bytes, result.encoding))
        return ParseResult::NotWellFormed;

    int roots = 0;
    bool doctypeSeen = false;
    // Nodes to drop are only collected during the walk: nextNode needs the links of the current
    // node, and the declaration's test needs its siblings. If a document type were removed at
    // once, a declaration behind it would look like the first node.
    std::vector<pugi::xml_node> layout;
    std::string decoded;
    for (pugi::xml_node n = doc.first_child(); n; n = nextNode(n)) {
        const bool topLevel = n.parent() == doc;
        switch (n.type()) {
        case pugi::node_declaration:
            // Only at the very start of the file.
            if (!topLevel || n.previous_sibling())
                return ParseResult::NotWellFormed;
            layout.push_back(n);
            break;
        case pugi::node_doctype:
            // At most one, before the root element.
            if (!topLevel || doctypeSeen || roots > 0)
                return ParseResult::NotWellFormed;
            doctypeSeen = true;
            layout.push_back(n);
            break;
        case pugi::node_element:
            if (topLevel && ++roots > 1)
                return ParseResult::NotWellFormed;
            if (!isXmlText(n.name()))
                return ParseResult::NotWellFormed;
            for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
                if (!isXmlText(a.name()) || !decodeReferences(a.value(), decoded) || !isXmlText(decoded))
                    return ParseResult::NotWellFormed;
                a.set_value(decoded.c_str(), decoded.size());
            }
            break;
        case pugi::node_pcdata:
            // The raw text is tested, so a blank written as "&#32;" inside a KEY is content and
            // stays, while plain spaces there are layout.
            if (allBlank(n.value()) && (topLevel || isContainer(n.parent()))) {
                layout.push_back(n);
                break;
            }
            if (topLevel || !decodeReferences(n.value(), decoded) || !isXmlText(decoded))
                return ParseResult::NotWellFormed;
            n.set_value(decoded.c_str(), decoded.size());
            break;
        case pugi::node_cdata:
            if (topLevel || !isXmlText(n.value()))
                return ParseResult::NotWellFormed;
            break;
        case pugi::node_comment:
        case pugi::node_pi:
            if (!isXmlText(n.name()) || !isXmlText(n.value()))
                return ParseResult::NotWellFormed;
            break;
        default:
            break;
        }
    }
    for (pugi::xml_node n : layout)
        n.parent().remove_child(n);
    return ParseResult::Ok;
}

std::string serializeDocument(const pugi::xml_document &doc)
{
    std::string out;
    pugi::xml_node n = doc.first_child();
    while (n) {
        switch (n.type()) {
        case pugi::node_element:
            out += '<';
            out += n.name();
            for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
                out += ' ';
                out += a.name();
                out += "=\"";
                writeEscaped(out, a.value(), true);
                out += '"';
            }
            // An element with children gets its end tag in the climbing loop below, after its last
            // descendant; the continue skips that loop, since the children come first.
            if (n.first_child()) {
                out += '>';
                n = n.first_child();
                continue;
            }
            out += "/>";
            break;
        case pugi::node_pcdata:
            writeEscaped(out, n.value(), false);
            break;
        case pugi::node_cdata:
            // A CDATA section cannot hold "]]>", and a reader would turn a raw CR in it into a
            // line feed, so such content goes out as escaped text with the same meaning.
            if (std::strchr(n.value(), '\r') || std::strstr(n.value(), "]]>")) {
                writeEscaped(out, n.value(), false);
            } else {
                out += "<![CDATA[";
                out += n.value();
                out += "]]>";
            }
            break;
        case pugi::node_comment:
            out += "<!--";
            out += n.value();
            out += "-->";
            break;
        case pugi::node_pi:
            out += "<?";
            out += n.name();
            if (*n.value()) {
                out += ' ';
                out += n.value();
            }
            out += "?>";
            break;
        default:
            break;
        }
        // Climb out of finished elements, closing them, to the next sibling.
        while (!n.next_sibling()) {
            n = n.parent();
            if (!n || n.type() == pugi::node_document)
                return out;
            out += "</";
            out += n.name();
            out += '>';
        }
        n = n.next_sibling();
    }
    // Reached only for a document without nodes.
    return out;
}

} // namespace Configs::detail
