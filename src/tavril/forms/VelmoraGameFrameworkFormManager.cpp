/*
 * Turns requests for a named screen into created forms and keeps the stack whose last form is
 * active. go() creates a pop-up at once; for a normal form it stores the request in pending_ and
 * starts a gate, whose close event leads through onGateClose() to create(). A form's close event
 * arrives in onFormClose(), which takes the form off the stack and clears currentName_. The XML
 * and the form classes have to be in place before the first request, as entries and factories are
 * looked up then.
 */
#include "tavril/forms/VelmoraGameFrameworkFormManager.h"

#include <exception>
#include <nlohmann/json.hpp>

#include "tavril/VelmoraGameFramework.h"
#include "tavril/VelmoraGameFrameworkEvent.h"
#include "tavril/forms/FormPopups.h"
#include "tavril/forms/VelmoraGameFrameworkAbstractForm.h"
#include "tavril/gate/VelmoraGameFrameworkGatesManager.h"

VelmoraGameFrameworkFormManager::VelmoraGameFrameworkFormManager(Token) {
    FormPopups::reset();
    auto& fw = VelmoraGameFramework::instance();
    const platform::Owner owner = life_;
    listeners_.push_back(fw.addEventListener(
        VelmoraGameFrameworkEvent::GATE_START, [](const auto&) {}, owner));
    listeners_.push_back(fw.addEventListener(
        VelmoraGameFrameworkEvent::GATE_CLOSE, [this](const auto&) { onGateClose(); }, owner));
    listeners_.push_back(fw.addEventListener(
        VelmoraGameFrameworkEvent::GATE_FINISH, [](const auto&) {}, owner));
    listeners_.push_back(fw.addEventListener(
        VelmoraGameFrameworkEvent::FORM_CLOSE,
        [this](const VelmoraGameFrameworkEvent& e) {
            // Either value may be absent from the event: a missing name becomes an empty string,
            // and a missing structure a null entry, which onFormClose() does not count as a
            // pop-up.
            const auto* name = e.get<std::string>("name");
            const auto* entry = e.get<Entry>("structure");
            onFormClose(name ? *name : std::string(), entry ? *entry : Entry());
        },
        owner));
    depositaryReady_ = fw.addEventListener(
        VelmoraGameFrameworkEvent::FRAMEWORK_DEPOSITARY_READY,
        [this](const auto&) {
            if (!depositaryReady_.connected())
                return;
            // Disconnected before the dispatch, so a depositary event raised by a listener of the
            // ready event does not announce it again.
            depositaryReady_.disconnect();
            VelmoraGameFramework::instance().dispatchEventWith(
                VelmoraGameFrameworkEvent::FRAMEWORK_FORM_MANAGER_READY);
        },
        owner);
}

VelmoraGameFrameworkFormManager::~VelmoraGameFrameworkFormManager() = default;

void VelmoraGameFrameworkFormManager::ini(Layer layer, std::shared_ptr<const pugi::xml_document> forms) {
    layer_ = std::move(layer);
    xml_ = std::move(forms);
}

void VelmoraGameFrameworkFormManager::addFormClass(std::string qualifiedName, FormFactory factory) {
    classes_[std::move(qualifiedName)] = std::move(factory);
}

bool VelmoraGameFrameworkFormManager::hasFormClass(const std::string& qualifiedName) const {
    // A name registered with an empty factory counts as missing, as it does in create().
    auto it = classes_.find(qualifiedName);
    return it != classes_.end() && it->second;
}

unsigned VelmoraGameFrameworkFormManager::popupsAmount() {
    return FormPopups::count();
}

VelmoraGameFrameworkFormManager::Entry VelmoraGameFrameworkFormManager::entry(const std::string& name) {
    auto it = cache_.find(name);
    if (it != cache_.end())
        return it->second;
    // A name missing from the XML still gets an entry, which is cached too, so its error is logged
    // on the first lookup only.
    auto made = std::make_shared<const FormStructure>(xml_, name);
    if (!made->exists())
        VelmoraGameFramework::instance().log({"Error: Form '" + name + "' is not found"});
    cache_.emplace(name, made);
    return made;
}

void VelmoraGameFrameworkFormManager::start() {
    if (xml_) {
        for (auto form : xml_->child("forms").children("form")) {
            // An absent default element reads as an empty text and is passed over. The first match
            // ends the search, even if go() refuses it.
            if (std::string(form.child("default").text().as_string()) == "1") {
                go(form.child("name").text().as_string());
                return;
            }
        }
    }
    VelmoraGameFramework::instance().log({"Error: no form has default 1, nothing to start"});
}

bool VelmoraGameFrameworkFormManager::go(const std::string& name) {
    return go(name, std::nullopt);
}

bool VelmoraGameFrameworkFormManager::go(const std::string& name, OptionalFormParams params, double delay) {
    (void)delay;
    auto& fw = VelmoraGameFramework::instance();
    fw.log({"iniForm", name});
    Entry e = entry(name);

    if (!currentName_.empty() && name == currentName_) {
        // Nothing starts; a form of that name still waiting for its gate takes these params.
        if (pending_ && pending_->entry->requestedName() == name)
            pending_ = Request{e, std::move(params)};
        return false;
    }
    // A pop-up passes this test, since it needs no gate of its own.
    if (VelmoraGameFrameworkGatesManager::instance().active() && !e->popup()) {
        fw.log({"Warnign ini Form '" + name + "' - Becouse gate is active"});
        return false;
    }

    currentName_ = name;
    if (e->popup()) {
        // Counted before creation, so popupsAmount() already includes the form while it opens. If
        // no form can be made, create() takes the count back.
        FormPopups::opening();
        create(Request{e, std::move(params)});
        return true;
    }
    // Stored before the gate starts, because a gate can announce its close within start(), as the
    // base gate does, and onGateClose() would then find nothing to create.
    pending_ = Request{e, std::move(params)};
    VelmoraGameFrameworkGatesManager::instance().start(e->gate());
    return true;
}

void VelmoraGameFrameworkFormManager::onGateClose() {
    if (!pending_)
        return;
    // A copy, because create() runs form code that can call go() with the same name and so replace
    // pending_ while the request is in use.
    Request request = *pending_;
    create(request);
    pending_.reset();
}

void VelmoraGameFrameworkFormManager::create(const Request& request) {
    const Entry& e = request.entry;
    std::string className = e->mainClass();
    std::shared_ptr<VelmoraGameFrameworkAbstractForm> form;
    auto factory = classes_.find(className);
    auto forget = [&] {
        // Nothing opens: the same name may be asked for again.
        if (e->popup())
            FormPopups::closed();
        // The name is cleared only if it still belongs to this form. Example: go("A") starts a
        // gate, then pop-up "P" sets currentName_ to "P"; if A cannot be made at the close, "P"
        // stays.
        if (currentName_ == e->requestedName())
            currentName_.clear();
    };
    try {
        if (factory != classes_.end() && factory->second)
            form = factory->second(layer_, e, request.params);
        if (form) {
            form->ini();
            // A form that closed itself while opening is gone: its class's set-up does not run.
            if (!form->formDisposed())
                form->formCreated();
        }
    } catch (const std::exception& error) {
        // A screen that fails while being made must not take the transition (and the program) with it:
        // the gate runs to its end and later requests are served. What the form built is released.
        VelmoraGameFramework::instance().log({"Error: Form class '" + className + "' of form '" +
                                                  e->requestedName() + "' could not be created",
                                              std::string(error.what())});
        if (form && !form->formDisposed())
            form->disposeForm();
        else if (!form)
            forget();
        return;
    }

    if (!form) {
        // The open forms stay.
        VelmoraGameFramework::instance().log(
            {"Error: Form class '" + className + "' of form '" + e->requestedName() + "' is not exist"});
        forget();
        return;
    }
    if (form->formDisposed())
        return;
    // Joins the stack only after its opening has succeeded, so a form that failed or closed itself
    // is not made the active one.
    stack_.push_back(form);
    markActive();
}

void VelmoraGameFrameworkFormManager::onFormClose(const std::string& name, const Entry& closed) {
    if (closed && closed->popup())
        FormPopups::closed();
    // Searched from the top, so of two open forms with the same name the newer one goes.
    for (auto it = stack_.rbegin(); it != stack_.rend(); ++it) {
        const auto& s = (*it)->formStructure();
        if (s && s->name() == name) {
            // The base() of a reverse iterator is one place past its element, hence the std::next.
            // For the top of three forms, it.base() is the end, while std::next(it).base() is
            // index 2.
            stack_.erase(std::next(it).base());
            break;
        }
    }
    markActive();
    currentName_.clear();
}

void VelmoraGameFrameworkFormManager::markActive() {
    for (std::size_t i = 0; i < stack_.size(); ++i) stack_[i]->setActivate(i + 1 == stack_.size());
}
