/*
 * Switches the shared globals CDRDbPath and GroupsFileName together between per-serial and
 * no-serial names.
 */
#include "model/gatewaypaths.h"

#include "model/gatewaydata.h"
#include "model/homefolder.h"
#include "model/textrules.h"

namespace halvane {

bool applyGatewaySerial(QStringView serial)
{
    const std::optional<QString> part = text::serialFilePart(serial);
    // Leaving before either assignment keeps the two names a matching pair.
    if (!part)
        return false;
    CDRDbPath = home::resolve(QStringLiteral("Data/CDR") + *part + QStringLiteral(".db"));
    // Stays home-relative, unlike CDRDbPath, because groupsFilePath() resolves it at each use.
    GroupsFileName = QStringLiteral("\\data\\groups") + *part + QStringLiteral(".dat");
    return true;
}

void clearGatewaySerialPaths()
{
    CDRDbPath.clear();
    GroupsFileName = kNoSerialGroupsFile.toString();
}

} // namespace halvane
