// Text and tree helpers of the settings store: what an XML 1.0 file may hold, reading a settings
// file strictly, and writing a document in the store's compact form.
#pragma once

#include <pugixml.hpp>

#include <string>
#include <string_view>

namespace Configs::detail {

// True when the code point is a character an XML 1.0 document may hold.
bool isXmlChar(char32_t cp);

// True when the text is well-formed UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF).
bool isUtf8(std::string_view text);

// True when the text is well-formed UTF-8 made only of characters an XML 1.0 document may hold:
// no control characters but TAB, LF and CR, no U+FFFE or U+FFFF.
bool isXmlText(std::string_view text);

// Appends the code point to the text as UTF-8.
void appendUtf8(std::string &out, char32_t cp);

// The text content of an element: its text and CDATA descendants joined in document order.
std::string nodeText(pugi::xml_node node);

// Replaces the element's whole content by the text; an empty text leaves the element empty.
void setNodeText(pugi::xml_node node, const std::string &text);

enum class ParseResult { Ok, NotWellFormed, OutOfMemory };

// Reads a settings file's bytes into the document. The document must be well-formed: a root
// element, only the predefined entities and character references to characters XML allows,
// and no character XML forbids. Nothing but comments, processing instructions and white space may
// stand outside the root element, and nothing may follow a NUL. A declaration (first in the file)
// and a document type (before the root element) are accepted and dropped; comments and processing
// instructions are kept. White space between elements is dropped; a
// text of blanks only is kept where it is the whole content of an element other than the
// store's own containers (INISCHEMA, SECTIONLIST, SECTION, KEYLIST, KEY).
ParseResult parseDocument(const std::string &bytes, pugi::xml_document &doc);

// The document as the store writes it: UTF-8, no declaration, no white space added between
// elements, "<X/>" for an empty element. CR in text is written as "&#13;" so that it survives
// a reader's line-end normalisation.
std::string serializeDocument(const pugi::xml_document &doc);

} // namespace Configs::detail
