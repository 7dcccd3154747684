#pragma once
// What a grid tells whoever listens, in place of the messages a grid window sends its parent:
// each signal carries the grid window's control id as the grid's identity (never an address),
// so a listener that outlives the grid holds nothing that can dangle. The row count's signal is
// queued, as its message was posted; the others reach their listeners at once.
#include <QObject>

class QmGridNotifier : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void currentCellChanged(int gridId);
    void columnResized(int gridId);
    void cellEdited(int gridId, int dataCol, int dataRow);
    void rowCountChanged(int gridId, int rowCount);
    void selectionChanged(int gridId);
};
