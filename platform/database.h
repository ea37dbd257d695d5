#pragma once
// The one database connection, the recordsets the windows work through and
// the rows a window holds to change them: one include for all.
#include "platform/column_reading.h"
#include "platform/connection.h"
#include "platform/held_row.h"
#include "platform/recordset.h"
