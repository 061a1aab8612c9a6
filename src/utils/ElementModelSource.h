#pragma once

#include <functional>
#include <memory>
#include <string>

class ILevelElementModel;

// Where the level builder and the run-time element command get element records: the element definitions
// install a reader (run at every start of the bus; it reads the definitions once) and a factory that gives
// a fresh copy of the definition of a class name, or null when there is none.
class ElementModelSource {
  public:
    using Reader = std::function<void()>;
    using Factory = std::function<std::shared_ptr<ILevelElementModel>(const std::string& className)>;

    ElementModelSource() = delete;
    static void install(Reader reader, Factory factory);
    static void ensureRead();
    // A fresh copy of the definition, or null (also while nothing is installed).
    static std::shared_ptr<ILevelElementModel> getNewGameElementModelById(const std::string& className);

  private:
    struct Slot {
        Reader reader;
        Factory factory;
    };
    static Slot& slot();
};
