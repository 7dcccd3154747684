#pragma once
// The host of a tree shape: the common entries and the tree's items (the selection, the root,
// texts and values, items added, renamed, deleted, expanded and collapsed, items found by a
// part of their text).
//
// Items cross to scripts as handle-registry ids of their own kind, never as addresses: an id
// names an item only while that item lives in this shape's tree (the tree forgets the ids of
// the items it frees), so a stale, foreign or invented handle, and 0, name no item. Entries
// given no item do nothing and answer 0, FALSE or an empty text; in particular deleting "item
// 0" (what TreeGetSelectItem gives while nothing is selected) deletes nothing.
#include "scripthost/HMIShapeHostBase.h"

class CHMIShapeTreeCtrlHost : public CHMIShapeHostBase {
    DECLARE_HOST_TABLES("HMIShapeTreeCtrlHost")
};
