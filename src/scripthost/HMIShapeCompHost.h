#pragma once
// The host of a composite shape (the library's chart shape and the player's composite shapes
// among them): the common entries, then the composite's content tests, switches, children and
// searches at all depths, its group styles, and a chart table that a script defines, fills and
// pushes into the library's chart, or fills from a query.
//
// Children cross as handles. A child added must be a shape no screen or composite owns (a
// clone, a shape of the cache), and never the composite itself: anything else would give a
// shape two owners or make a cycle. A child removed leaves the screen and dies with its
// handles.
#include "scripthost/HMIShapeHostBase.h"

#include <memory>

class CQZPChartData;
class CQZPChartShape;

class CHMIShapeCompHost : public CHMIShapeHostBase {
public:
    CHMIShapeCompHost();
    ~CHMIShapeCompHost() override;

    static const Levels& StaticChain();
    const Levels& Chain() const override { return StaticChain(); }
    QString GetTypeName() override { return QStringLiteral("HMIShapeCompHost"); }

    // The composite's entries (positions 105 to 151), shared with the factory-only composite
    // host, which has 47 of them and two list entries in their place
    static const Map& ChildEntries();
    static const Map& GroupEntries();

    const CQZPChartData* GetChartData() const { return m_pChartData.get(); }

    // Chart entries (152 to 159)
    void SetChartStyle(short nStyle);
    void DefineChartData(short nRows, short nCols);
    void SetChartData(short nRow, short nCol, double dValue);
    void UpdateChartData();
    void UpdateSimpleChart(const CString&, short) {}
    BOOL ExcuteSQLWithChart(const CString& strDSN, const CString& strSQL, const CString& strUser,
                            const CString& strPassword);
    void SetChartRowText(short nRow, const CString& strText);
    void SetChartColText(short nCol, const CString& strText);

private:
    CQZPChartShape* AsChartShape() const;
    std::unique_ptr<CQZPChartData> m_pChartData;
};
