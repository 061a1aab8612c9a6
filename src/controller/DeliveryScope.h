#pragma once

class FactoryCenter;

// Counts a delivery (or update) under way on a registry front while it lives; when the outermost one ends,
// the front lets go of what it kept alive during it.
class DeliveryScope {
  public:
    explicit DeliveryScope(FactoryCenter& front);
    ~DeliveryScope();
    DeliveryScope(const DeliveryScope&) = delete;
    DeliveryScope& operator=(const DeliveryScope&) = delete;

  private:
    FactoryCenter& front_;
};
