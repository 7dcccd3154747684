#pragma once
// What the OPC tests share: an event pump for the Qt application the servers' callbacks are
// delivered through (tests/support/QtTestApp.h), and server class ids made from a number.
#include "platform/opc/COpcMemoryServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace opc_test {

inline void Pump(int ms = 50)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

inline GUID Clsid(DWORD n)
{
    GUID g;
    g.Data1 = n;
    return g;
}

}  // namespace opc_test
