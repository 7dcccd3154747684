#pragma once
// The database headers as the application object includes them. The ODBC layer and the
// archive layer both declare a class CMemoryException; the application needs both layers,
// so the ODBC layer's class is seen here under another name. The application never throws
// or catches that class itself.
#include "platform/archive/CException.h"
#define CMemoryException CODBCMemoryException
#include "database/HMICriticalSection.h"
#include "database/ODBCAccess.h"
#include "database/ODBCRecordset.h"
#include "database/QZPODBCDataSource.h"
#include "database/HMIDatabaseSchema.h"
#undef CMemoryException
