// Filling a grid as the history report and the grid's script host fill it, and painting one
// full-HD screen of it: 100,000 rows by 10 columns into a CShapeGridCtrl, once as numeric rows
// (InsertDataRow at the end, then SetCellValue for the other columns) and once as texts
// (InitRowCol, SetRowCount, SetCellText), each followed by one 1920 x 1080 paint. The reference
// is a QTableView over a table model of Qt's plain kind that holds the same values as ours does
// (the numbers as doubles, formatted "%.2f" only when a cell is painted; the texts as strings),
// filled and painted the same. Goal: ours / reference <= 1.0; instructions per operation beside
// the times.
#include "MedianSummary.h"

#include "platform/gdiplus/CDC.h"
#include "platform/win/Controls.h"
#include "shapes/controls/grid/QZExtGridCtrl.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <type_traits>
#include <vector>

namespace {
constexpr int kRows = 100000, kCols = 10, kW = 1920, kH = 1080;
constexpr double kGoalRatio = 1.0;

void FillAndPaintOurs(benchmark::State& state, bool texts)
{
    benchinstr::Count count(state);
    for (auto _ : state) {
        CWnd parent;
        parent.CreateEx(0, nullptr, "bench", WS_OVERLAPPEDWINDOW, CRect(0, 0, kW, kH), nullptr, 0);
        CShapeGridCtrl grid;
        for (int c = 0; c < kCols; ++c) {
            grid.AddColumn(180, "Value", DT_VCENTER | DT_NOPREFIX, DT_VCENTER | DT_SINGLELINE, 0, 0, 0);
            grid.SetColumnEditor(c, 0, WS_CHILD | ES_AUTOHSCROLL, 0);
        }
        grid.Create(WS_EX_CLIENTEDGE, WS_CHILD | WS_VISIBLE | 0x30, CRect(0, 0, kW, kH), &parent, 0);
        if (texts) {
            grid.InitRowCol(kCols, kRows);
            grid.SetRowCount(kRows, TRUE);
            CString s;
            for (int r = 0; r < kRows; ++r)
                for (int c = 0; c < kCols; ++c) {
                    s.Format("%d.%d", r, c);
                    grid.SetCellText(r, c, s);
                }
            grid.UpdateLayout();
        } else {
            for (int r = 0; r < kRows; ++r) {
                grid.InsertDataRow(grid.GetRowCount(), r * 0.5);
                for (int c = 1; c < kCols; ++c)
                    grid.SetCellValue(r, c, r + c * 0.25);
            }
        }
        QImage img(kW, kH, QImage::Format_ARGB32);
        {
            CDC dc(&img);
            grid.PaintRegion(&dc, CRect(0, 0, kW, kH));
        }
        benchmark::DoNotOptimize(img.bits());
        grid.DestroyWindow();
        parent.DestroyWindow();
    }
}

// The reference's model: the cells as the grid keeps them, one value per cell in one array
template <class T>
class TableModel : public QAbstractTableModel {
public:
    std::vector<T> cells;  // row by row
    int rows = 0;
    int rowCount(const QModelIndex& = QModelIndex()) const override { return rows; }
    int columnCount(const QModelIndex& = QModelIndex()) const override { return kCols; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return QVariant();
        const T& v = cells[size_t(index.row()) * kCols + size_t(index.column())];
        if constexpr (std::is_same_v<T, double>)
            return QString::number(v, 'f', 2);
        else
            return v;
    }
    // The rows filled so far become the model's
    void Publish()
    {
        beginResetModel();
        rows = int(cells.size() / kCols);
        endResetModel();
    }
};

template <class T, class Value>
void FillAndPaintModel(Value value)
{
    TableModel<T> model;
    model.cells.reserve(size_t(kRows) * kCols);
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c)
            model.cells.push_back(value(r, c));
    model.Publish();
    QTableView view;
    view.setModel(&model);
    view.resize(kW, kH);
    view.horizontalHeader()->setDefaultSectionSize(180);
    QImage img(kW, kH, QImage::Format_ARGB32);
    view.render(&img);
    benchmark::DoNotOptimize(img.bits());
}

void FillAndPaintReference(benchmark::State& state, bool texts)
{
    benchinstr::Count count(state);
    for (auto _ : state) {
        if (texts)
            FillAndPaintModel<QString>([](int r, int c) { return QStringLiteral("%1.%2").arg(r).arg(c); });
        else
            FillAndPaintModel<double>([](int r, int c) { return c == 0 ? r * 0.5 : r + c * 0.25; });
    }
}

void BM_GridNumbers(benchmark::State& s) { FillAndPaintOurs(s, false); }
void BM_GridTexts(benchmark::State& s) { FillAndPaintOurs(s, true); }
void BM_TableViewNumbers(benchmark::State& s) { FillAndPaintReference(s, false); }
void BM_TableViewTexts(benchmark::State& s) { FillAndPaintReference(s, true); }
BENCHMARK(BM_GridNumbers)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_TableViewNumbers)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_GridTexts)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_TableViewTexts)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);

// Prints each fill's median beside the reference's, their ratio, the goal and the instructions.
class Summary : public MedianSummary {
    void PrintSummary() override
    {
        for (const char* kind : {"Numbers", "Texts"}) {
            const std::string a = std::string("BM_Grid") + kind, b = std::string("BM_TableView") + kind;
            const double ours = medians[a], ref = medians[b];
            const double ratio = ref > 0 ? ours / ref : 0.0;
            std::printf("grid fill and paint, %s: ours %.1f ms; QTableView over a model holding them %.1f ms; ratio "
                        "%.2f; goal <= %.1f: %s; instructions: ours%s, reference%s\n",
                        kind, ours, ref, ratio, kGoalRatio, ref > 0 && ratio <= kGoalRatio ? "met" : "MISSED",
                        Instr(a).c_str(), Instr(b).c_str());
        }
    }
};
}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    std::printf("bench_grid: %d rows x %d columns filled into the grid and one %dx%d paint, beside a QTableView over a "
                "table model holding the same values; goal ratio <= %.1f\n",
                kRows, kCols, kW, kH, kGoalRatio);
    benchmark::Initialize(&argc, argv);
    Summary summary;
    benchmark::RunSpecifiedBenchmarks(&summary);
    benchmark::Shutdown();
    return 0;
}
