/*
 * Fills a factory with functions that build the real serial and TCP transports, each created
 * without a QObject parent so that the returned unique_ptr is its only owner.
 */
#include "link/transport.h"

#include "link/serialtransport.h"
#include "link/tcptransport.h"

namespace halvane {

TransportFactory TransportFactory::real()
{
    TransportFactory f;
    f.serial = [](const SerialSettings &s) -> std::unique_ptr<Transport> {
        return std::make_unique<SerialTransport>(s);
    };
    f.tcpClient = [](const TcpSettings &s) -> std::unique_ptr<Transport> {
        return std::make_unique<TcpClientTransport>(s);
    };
    f.tcpServer = [](quint16 port) -> std::unique_ptr<Transport> {
        return std::make_unique<TcpServerTransport>(port);
    };
    return f;
}

} // namespace halvane
