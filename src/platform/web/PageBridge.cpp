/*
 * Carries calls between the program and the page's JavaScript as JSON text, in both directions.
 * Outward, call(), get() and has() go through run(), which passes a mode (0 call, 1 read, 2 probe)
 * to tb_page_bridge; that walks the dotted path, catches what the page throws and returns a heap
 * string that run() parses and frees. Inward, a page function made by offer() or from an
 * offeredArgument() marker enters through tb_page_offered, and invokeOffered() looks its name up
 * in the shared map of offers.
 */
#include "platform/web/PageBridge.h"

#include <emscripten.h>

#include <cstdlib>
#include <exception>
#include <map>

#include "platform/base/Log.h"

// clang-format off
EM_JS(char*, tb_page_bridge, (int mode, const char* path, const char* args), {
    var answer;
    try {
        var name = UTF8ToString(path);
        var parts = name.split('.');
        // The object the last step was read from becomes `this` of the call: for "a.b.f" owner
        // ends as a.b and value as f.
        var owner = null;
        var value = globalThis;
        for (var i = 0; i < parts.length; ++i) {
            // A missing step ends the walk without a throw, so has() answers false when a parent
            // is absent.
            if (value === undefined || value === null) break;
            owner = value;
            value = value[parts[i]];
        }
        if (mode === 2) {
            answer = JSON.stringify({ok: true, result: value !== undefined && value !== null});
        } else if (mode === 1) {
            if (value === undefined) throw new Error('nothing there');
            answer = JSON.stringify({ok: true, result: value === undefined ? null : value});
        } else {
            if (typeof value !== 'function') throw new Error('no such page function');
            // Only top-level elements are checked for the marker; one nested inside an object or
            // array reaches the page as plain data.
            var list = JSON.parse(UTF8ToString(args)).map(function(a) {
                if (a && typeof a === 'object' && typeof a['$offered'] === 'string') {
                    var offered = a['$offered'];
                    return function() {
                        Module['ccall']('tb_page_offered', null, ['string', 'string'],
                                        [offered, JSON.stringify(Array.prototype.slice.call(arguments))]);
                    };
                }
                return a;
            });
            var result = value.apply(owner, list);
            answer = JSON.stringify({ok: true, result: result === undefined ? null : result});
        }
    } catch (e) {
        var why;
        try { why = String((e && e.message) || e); } catch (e2) { why = 'error'; }
        answer = JSON.stringify({ok: false, error: why});
    }
    if (answer === undefined) answer = JSON.stringify({ok: false, error: 'the answer is no JSON'});
    var size = lengthBytesUTF8(answer) + 1;
    var text = _malloc(size);
    stringToUTF8(answer, text, size);
    return text;
});

EM_JS(void, tb_page_offer, (const char* name), {
    var offered = UTF8ToString(name);
    globalThis[offered] = function() {
        Module['ccall']('tb_page_offered', null, ['string', 'string'],
                        [offered, JSON.stringify(Array.prototype.slice.call(arguments))]);
    };
});

EM_JS(int, tb_open_tab, (const char* url), {
    try {
        // With "noopener" the browser answers null also when the tab opened; only a refusal throws.
        window.open(UTF8ToString(url), '_blank', 'noopener');
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on

extern "C" EMSCRIPTEN_KEEPALIVE void tb_page_offered(const char* name, const char* argsJson) {
    platform::web::PageBridge::invokeOffered(name ? name : "", argsJson ? argsJson : "[]");
}

namespace platform::web {

namespace {

std::map<std::string, PageBridge::Offered>& offers() {
    static std::map<std::string, PageBridge::Offered> map;
    return map;
}

PageCall run(int mode, const std::string& path, const nlohmann::json& args) {
    // The text is allocated with _malloc in the script and owned here; parsing builds separate
    // values, so it can be freed right after.
    char* raw = tb_page_bridge(mode, path.c_str(), args.dump().c_str());
    PageCall call;
    auto answer = nlohmann::json::parse(raw ? raw : "", nullptr, false);
    std::free(raw);
    if (answer.is_object() && answer.value("ok", false)) {
        call.ok = true;
        // JSON.stringify drops a result that is itself a function, so the key can be absent while
        // ok is true; the result is then null.
        call.result = answer.contains("result") ? answer["result"] : nlohmann::json();
    } else {
        call.error =
            answer.is_object() ? answer.value("error", std::string("failed")) : "the answer is no JSON";
        // A probe that throws, for instance in a property getter, just makes has() answer false,
        // without a log line.
        if (mode != 2)
            log("runtime", "page bridge: " + path + ": " + call.error);
    }
    return call;
}

}  // namespace

PageCall PageBridge::call(const std::string& path, const nlohmann::json& args) {
    return run(0, path, args.is_array() ? args : nlohmann::json::array({args}));
}

PageCall PageBridge::get(const std::string& path) {
    return run(1, path, nlohmann::json::array());
}

bool PageBridge::has(const std::string& path) {
    const PageCall c = run(2, path, nlohmann::json::array());
    return c.ok && c.result.is_boolean() && c.result.get<bool>();
}

void PageBridge::offer(const std::string& name, Offered fn) {
    // The page's function holds only the name, so one handed out earlier reaches the new fn as
    // well.
    offers()[name] = std::move(fn);
    tb_page_offer(name.c_str());
}

nlohmann::json PageBridge::offeredArgument(const std::string& name) {
    return nlohmann::json{{"$offered", name}};
}

bool PageBridge::openInNewTab(const std::string& url) {
    return tb_open_tab(url.c_str()) != 0;
}

void PageBridge::invokeOffered(const std::string& name, const std::string& argsJson) {
    auto it = offers().find(name);
    if (it == offers().end() || !it->second) {
        log("runtime", "page bridge: the page called " + name + ", which is not offered");
        return;
    }
    auto args = nlohmann::json::parse(argsJson, nullptr, false);
    // Unparsable text gives a discarded value, which is no array either, so fn receives an array
    // in both cases.
    if (!args.is_array())
        args = nlohmann::json::array();
    // A copy: the offer may be replaced while it runs.
    Offered fn = it->second;
    try {
        fn(args);
    } catch (const std::exception& e) {
        log("runtime", "page bridge: " + name + " failed: " + e.what());
    }
}

}  // namespace platform::web
