#include "platform/scriptctl/ScriptLanguages.h"

#include <QHash>
#include <mutex>

namespace scriptctl {

namespace {
struct Languages {
    std::mutex lock;
    QHash<QString, ScriptEngineFactory> byName; // keyed by the lower-case name
};
// Made on first use: registrations run from other files' static initialisers.
Languages& All()
{
    static Languages languages;
    return languages;
}
} // namespace

bool RegisterScriptLanguage(const QString& name, ScriptEngineFactory f)
{
    Languages& l = All();
    std::lock_guard<std::mutex> g(l.lock);
    const QString key = name.toLower();
    if (l.byName.contains(key)) return false;
    l.byName.insert(key, std::move(f));
    return true;
}

std::unique_ptr<ScriptEngine> CreateScriptEngine(const QString& name)
{
    ScriptEngineFactory f;
    {
        Languages& l = All();
        std::lock_guard<std::mutex> g(l.lock);
        f = l.byName.value(name.toLower());
    }
    if (!f) return nullptr;
    try {
        return f();
    } catch (...) {
        return nullptr;
    }
}

} // namespace scriptctl
