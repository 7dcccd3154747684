#pragma once
// The database headers as the application object includes them.
#include "database/DatabaseReader.h"
#include "database/HMICriticalSection.h"
#include "database/ODBCAccess.h"
#include "database/ODBCRecordset.h"
#include "database/QZPODBCDataSource.h"
#include "database/HMIDatabaseSchema.h"
