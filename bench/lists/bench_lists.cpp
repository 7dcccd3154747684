// 10,000 alarm records added to an alarm list (newest first), sorted by the time column and one
// screen painted offscreen, beside a QTableView over a QStandardItemModel behind a
// QSortFilterProxyModel doing the same: the same rows, colours and sort. The reference is Qt's
// own best use: the model is filled first (rows appended, newest first), then the sorting proxy
// and the view are attached, as the model/view documentation fills a model. Goal: ours / the
// reference <= 1.0; instructions per operation beside the times.
#include "MedianSummary.h"

#include "lists/HMIAlarmListCtrl.h"
#include "platform/win/CWnd.h"

#include <QApplication>
#include <QHeaderView>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

constexpr int kRecords = 10000;
constexpr double kGoalRatio = 1.0;

const CHMIAlarmArray& Records()
{
    static CHMIAlarmArray records = [] {
        CHMIAlarmArray a;
        for (int i = 0; i < kRecords; ++i) {
            // Times out of order, so that the sort has work to do
            const int s = (i * 7919) % kRecords;
            CHMIAlarmRecord r("boiler" + CString(std::to_string(i % 40).c_str()), COleDateTime(2026, 12, 1, 0, 0, 0) + COleDateTimeSpan(0, 0, 0, s),
                              UINT(1000 + i % 40), "Boiler hot", 80.0 + (i % 20), 80.0, 0, 1, 2, "op");
            r.m_nSequence = (unsigned long long)(i + 1);
            a.Add(r);
        }
        return a;
    }();
    return records;
}

void BM_AlarmList(benchmark::State& state)
{
    Records();  // made once, outside what is counted
    benchinstr::Count count(state);
    for (auto _ : state) {
        CWnd parent;
        parent.CreateEx(0, nullptr, "bench", WS_OVERLAPPEDWINDOW, CRect(0, 0, 1100, 600), nullptr, 0);
        parent.ShowWindow(SW_SHOWNORMAL);
        CHMIAlarmListCtrl list;
        const CRect rc(0, 0, 1080, 580);
        list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT, &rc, &parent, 500);
        const char* headings[] = {"index", "Tag", "ID", "Time", "Description", "Value", "Limit Value",
                                  "Confirm", "Alarm Group", "Zone", "Operator"};
        for (int c = 0; c < 11; ++c)
            list.InsertColumn(c, headings[c], LVCFMT_LEFT, 90);
        list.AddNewRecords(Records());
        list.SortColumn(3, TRUE);
        benchmark::DoNotOptimize(parent.GetWidget()->grab());
        parent.DestroyWindow();
    }
}

void BM_QtTableView(benchmark::State& state)
{
    Records();  // made once, outside what is counted
    benchinstr::Count count(state);
    for (auto _ : state) {
        QStandardItemModel model(0, 11);
        const CHMIAlarmArray& records = Records();
        // Newest first, as the alarm list shows them
        for (int i = records.GetSize() - 1; i >= 0; --i) {
            CString texts[10];
            CHMIAlarmListCtrl::FormatRecord(records.ElementAt(i), texts);
            QList<QStandardItem*> row;
            row.reserve(11);
            for (int c = 0; c < 11; ++c) {
                auto* item = new QStandardItem(c == 0 ? QString() : QString::fromLatin1(texts[c - 1].GetString()));
                item->setBackground(QColor(255, 0, 0));
                item->setForeground(c == 2 ? QColor(255, 255, 0) : QColor(0, 0, 0));
                row.append(item);
            }
            model.appendRow(row);
        }
        QSortFilterProxyModel proxy;
        proxy.setSourceModel(&model);
        QTableView view;
        view.setModel(&proxy);
        view.resize(1080, 580);
        view.show();
        proxy.sort(3, Qt::AscendingOrder);
        benchmark::DoNotOptimize(view.grab());
    }
}

BENCHMARK(BM_AlarmList)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_QtTableView)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(3)->ReportAggregatesOnly(true);

} // namespace

// Prints the medians of ours and the reference, their ratio and the goal.
class Summary : public MedianSummary {
    void PrintSummary() override
    {
        const double ours = medians["BM_AlarmList"], ref = medians["BM_QtTableView"];
        const double ratio = ref > 0 ? ours / ref : 0.0;
        std::printf("alarm list, %d records added, sorted by time, one screen painted: ours %.1f ms; QTableView over a "
                    "filled QStandardItemModel behind a sorting proxy %.1f ms; ratio %.2f; goal <= %.1f: %s; instructions: ours%s, reference%s\n",
                    kRecords, ours, ref, ratio, kGoalRatio, ref > 0 && ratio <= kGoalRatio ? "met" : "MISSED",
                    Instr("BM_AlarmList").c_str(), Instr("BM_QtTableView").c_str());
    }
};

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    std::printf("bench_lists: %d alarm records into an alarm list, newest first, sorted by the time column, one "
                "screen painted; beside QTableView/QSortFilterProxyModel over a filled QStandardItemModel; goal "
                "ratio <= %.1f\n",
                kRecords, kGoalRatio);
    benchmark::Initialize(&argc, argv);
    Summary summary;
    benchmark::RunSpecifiedBenchmarks(&summary);
    benchmark::Shutdown();
    return 0;
}
