// One main for every test program: a QApplication on the offscreen platform, so
// logic and widget tests alike can run without a display.
#include <QApplication>
#include <QLocale>
#include <QHostAddress>
#include <QNetworkProxy>

#include <gtest/gtest.h>

namespace {

class LoopbackOnly : public QNetworkProxyFactory {
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override
    {
        const bool outgoing = query.queryType() == QNetworkProxyQuery::TcpSocket
            || query.queryType() == QNetworkProxyQuery::UrlRequest;
        const QString host = query.peerHostName();
        const QHostAddress address(host);
        const bool local = host.isEmpty() || host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0
            || (!address.isNull() && address.isLoopback());
        if (!outgoing || local)
            return {QNetworkProxy(QNetworkProxy::NoProxy)};
        return {QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), 9)};
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The embedded browser reaches loopback servers only, whatever address a
    // window is given (a help page's default site, a callbook's): everything
    // else goes to a proxy on a closed loopback port and fails there (loopback
    // addresses never go through a proxy). It draws without a GPU here.
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--proxy-server=http://127.0.0.1:9 --disable-gpu");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale::c());
    // Likewise for the program's own web requests and connections: a default
    // address (the maker's update site, a public service) meets a closed
    // loopback port, never the network. Loopback, listening and UDP sockets
    // are left as they are.
    QNetworkProxyFactory::setApplicationProxyFactory(new LoopbackOnly);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
