#pragma once

// The framework's single objects: created on the first use of instance(), alive until the process ends.
// A class T derives from VelmoraSingleton<T> and takes a Token in its constructor; only instance() can make
// a Token, so no other construction is possible.
//
// Tests get a fresh object with resetForTests(), which destroys the current one; the next instance()
// builds a new one. Nothing may hold a reference across a reset.
template <class T>
class VelmoraSingleton {
  public:
    static T& instance() {
        if (!slot())
            slot() = new T(Token{});
        return *slot();
    }
    // Whether the object has been created (without creating it).
    static bool exists() { return slot() != nullptr; }
    static void resetForTests() {
        T* old = slot();
        slot() = nullptr;
        delete old;
    }

    VelmoraSingleton(const VelmoraSingleton&) = delete;
    VelmoraSingleton& operator=(const VelmoraSingleton&) = delete;

  protected:
    class Token {
        friend class VelmoraSingleton<T>;
        Token() = default;
    };
    VelmoraSingleton() = default;
    ~VelmoraSingleton() = default;

  private:
    // Deliberately not destroyed at exit: single objects refer to each other, and the order of static
    // destruction would leave some of them calling into freed ones.
    static T*& slot() {
        static T* object = nullptr;
        return object;
    }
};
