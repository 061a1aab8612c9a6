#pragma once

// The number of open pop-ups, counting one that is being opened. The form manager counts them as it opens
// and closes forms (its popupsAmount() reads it); a pop-up reads it to fade the backdrop in only when it is
// the first one.
class FormPopups {
  public:
    static unsigned count();
    static void opening();
    // One fewer (never below none).
    static void closed();
    static void reset();

  private:
    static unsigned& value();
};
