#pragma once
// The host of the two grid shapes: the player's grid (CExtGridWndShape, its grid window) and
// the library's new grid (CQZPNewGridShape, which draws its own cells). Each entry finds out
// which of the two it is bound to and calls that grid's operation; an entry that serves one
// kind only does nothing on the other. Without the grid's window (the player's grid before its
// screen placed it, the new grid off any canvas) every entry answers its empty value.
//
// The new grid also fills from a query on the project database (NewGridExecuteSql): the
// result's columns become the grid's columns, in the query's order and captioned with their
// names, and each result row one grid row, its value i in column i (a NULL as an empty cell).
#include "scripthost/HMIShapeHostBase.h"

class CHMIShapeGridHost : public CHMIShapeHostBase {
    DECLARE_HOST_TABLES("HMIShapeGridHost")
};
