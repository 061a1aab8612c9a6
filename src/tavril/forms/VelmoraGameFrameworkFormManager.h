#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "platform/base/Lifetime.h"
#include "platform/base/Signal.h"
#include "platform/display/Sprite.h"
#include "tavril/VelmoraSingleton.h"
#include "tavril/forms/FormParams.h"
#include "tavril/forms/FormStructure.h"

class VelmoraGameFrameworkAbstractForm;

// Opens the screens (forms) by name. Each form is an entry of the forms XML; a normal form opens behind a
// gate (the gates manager), a pop-up opens at once over the others. The manager keeps the stack of open
// forms; only the top one is active.
//
// Form classes are registered under the qualified names the forms XML's `class` texts hold. The manager
// creates a form in two steps: the factory constructs it, then the manager runs its opening (ini) and its
// formCreated step, so the form's hooks run on a fully built object.
//
// Requests:
// - a request for the name of the last accepted request is ignored until some form closes (it only
//   hands its params to the form still waiting for its gate);
// - a request for a normal form while a gate runs is refused with a warning;
// - otherwise a normal form starts its gate and is created when the gate covers the screen, a pop-up is
//   created at once. A pop-up accepted while a gate is under way leaves the gated form's request alone,
//   so that gate still creates the form it was started for.
class VelmoraGameFrameworkFormManager : public VelmoraSingleton<VelmoraGameFrameworkFormManager> {
  public:
    using Layer = std::shared_ptr<platform::display::Sprite>;
    using Entry = std::shared_ptr<const FormStructure>;
    using FormFactory = std::function<std::shared_ptr<VelmoraGameFrameworkAbstractForm>(
        Layer layer, Entry entry, const OptionalFormParams& params)>;

    explicit VelmoraGameFrameworkFormManager(Token);
    ~VelmoraGameFrameworkFormManager();

    // The screen layer every form is added to, and the forms XML.
    void ini(Layer layer, std::shared_ptr<const pugi::xml_document> forms);

    // Registers a form class under its qualified name (a later registration replaces the factory).
    void addFormClass(std::string qualifiedName, FormFactory factory);
    // The class T, constructed as T(layer, entry, params).
    template <class T>
    void addFormClass(std::string qualifiedName) {
        addFormClass(std::move(qualifiedName),
                     [](Layer layer, Entry entry, const OptionalFormParams& params) {
                         return std::make_shared<T>(std::move(layer), std::move(entry), params);
                     });
    }
    bool hasFormClass(const std::string& qualifiedName) const;

    // Asks for the first form whose `default` is "1" (logs and does nothing when there is none).
    void start();
    // Asks for a form; true when the request was taken (a form opens or its gate started), false when
    // it was refused or ignored. The delay is accepted and not used.
    bool go(const std::string& name, OptionalFormParams params, double delay = 0);
    bool go(const std::string& name);

    // The number of open pop-ups, counting one that is being opened.
    static unsigned popupsAmount();

    // The open forms, oldest first; the last one is active.
    const std::vector<std::shared_ptr<VelmoraGameFrameworkAbstractForm>>& forms() const { return stack_; }
    // The name of the last accepted request, empty once a form has closed since.
    const std::string& currentName() const { return currentName_; }
    // Whether a gated form is waiting for its gate to cover the screen.
    bool hasPending() const { return pending_.has_value(); }
    // The entry of a name (cached on first use, also for names the forms XML lacks).
    Entry entry(const std::string& name);

  private:
    struct Request {
        Entry entry;
        OptionalFormParams params;
    };
    void onGateClose();
    void onFormClose(const std::string& name, const Entry& entry);
    void create(const Request& request);
    void markActive();

    Layer layer_;
    std::shared_ptr<const pugi::xml_document> xml_;
    std::map<std::string, Entry> cache_;
    std::map<std::string, FormFactory> classes_;
    std::optional<Request> pending_;
    std::string currentName_;
    std::vector<std::shared_ptr<VelmoraGameFrameworkAbstractForm>> stack_;
    platform::Lifetime life_;
    platform::Connection depositaryReady_;
    std::vector<platform::Connection> listeners_;
};
