#pragma once
// Reading a written workbook back through readers that are not ours: openpyxl (in Debian's own
// python3, where its package installs it) and LibreOffice's headless converter. Both hand the
// cells over as UTF-8 CSV text, parsed with csv::Parse (whose own test checks it against
// hand-written texts).
#include "platform/odbc/CsvText.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace qmtest {

using Sheet = std::vector<std::vector<std::string>>;

inline Sheet FromCsv(const std::string& text)
{
    std::vector<csv::Row> rows;
    std::string error;
    csv::Parse(text, ",", rows, error);
    Sheet out;
    for (const csv::Row& r : rows) {
        out.emplace_back();
        for (const CString& f : r)
            out.back().emplace_back(f.GetString());
    }
    return out;
}

inline std::string RunCapture(const std::string& command)
{
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buf[65536];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
            out.append(buf, n);
        ::pclose(p);
    }
    return out;
}

inline bool HaveOpenpyxl() { return std::system("/usr/bin/python3 -c 'import openpyxl' >/dev/null 2>&1") == 0; }
inline bool HaveLibreOffice() { return std::system("command -v libreoffice >/dev/null 2>&1") == 0; }

// The sheet's names, then its cells (an empty cell as ""), one row per line. A number shows as
// Python writes it (an integral one without a decimal point), a date as YYYY-MM-DD HH:MM:SS to
// the nearest second. typed: each cell is "<type>:<shown>" (str, int, float, datetime), a
// date's followed by "@" and its number format.
inline Sheet ReadWithOpenpyxl(const std::string& path, const std::string& sheet, bool typed = false)
{
    const std::string script =
        "import sys, csv, datetime, openpyxl\n"
        "typed = sys.argv[3] == '1'\n"
        "wb = openpyxl.load_workbook(sys.argv[1], read_only=True)\n"
        "w = csv.writer(sys.stdout, lineterminator='\\r\\n')\n"
        "w.writerow(wb.sheetnames)\n"
        "def shown(c):\n"
        "    v = c.value\n"
        "    if v is None: return ''\n"
        "    t = str(v)\n"
        "    if isinstance(v, datetime.datetime):\n"
        "        t = (v + datetime.timedelta(microseconds=500000)).strftime('%Y-%m-%d %H:%M:%S')\n"
        "        if typed: t += '@' + c.number_format\n"
        "    return type(v).__name__ + ':' + t if typed else t\n"
        "for row in wb[sys.argv[2]].iter_rows():\n"
        "    w.writerow([shown(c) for c in row])\n";
    std::ofstream(path + ".read.py") << script;
    Sheet s = FromCsv(RunCapture("/usr/bin/python3 '" + path + ".read.py' '" + path + "' '" + sheet + "' " +
                                 (typed ? "1" : "0") + " 2>&1"));
    std::filesystem::remove(path + ".read.py");
    return s;
}

// LibreOffice's CSV of the first sheet (filter options: comma, double quote, UTF-8), the cells
// shown as the C locale shows them
inline Sheet ReadWithLibreOffice(const std::string& path, const std::string& workDir)
{
    const std::string out = workDir + "/lo-out";
    std::filesystem::create_directories(out);
    // In one locale whatever the test's: a number cell shows its decimal point as "."
    const std::string cmd = "LC_ALL=C.UTF-8 LANG=C.UTF-8 libreoffice -env:UserInstallation=file://" + workDir +
                            "/lo-profile --headless --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76' --outdir '" + out + "' '" + path + "' >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0)
        return {};
    const std::string csvPath = out + "/" + std::filesystem::path(path).stem().string() + ".csv";
    std::ifstream in(csvPath, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return FromCsv(text.str());
}

} // namespace qmtest
