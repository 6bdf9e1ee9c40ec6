/*
 * An empty message from uncarriedText is the signal that a text may travel, so refuseUncarried
 * needs no check of its own.
 */
#include "model/linktext.h"

#include "model/prompt.h"
#include "model/textrules.h"

namespace halvane {

QString uncarriedText(const QString &field, QStringView text)
{
    const QString chars = text::notCarriedByLink(text);
    if (chars.isEmpty())
        return QString();
    return field + QStringLiteral(" holds characters that cannot be sent to the gateway: ")
           + text::characterNames(chars) + u'.';
}

bool refuseUncarried(const QString &field, QStringView text)
{
    const QString message = uncarriedText(field, text);
    if (message.isEmpty())
        return false;
    // OK is the only button, so the answer is dropped.
    prompts().message({message, QStringLiteral("info"), Prompt::Icon::Information, Prompt::OkOnly, Prompt::Ok});
    return true;
}

// uncarriedText adds no quotes itself; callers pass the name already quoted.
QString quotedField(const QString &caption)
{
    return u'\'' + caption + u'\'';
}

} // namespace halvane
