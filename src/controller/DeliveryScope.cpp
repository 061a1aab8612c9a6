#include "controller/DeliveryScope.h"

#include "controller/FactoryCenter.h"

DeliveryScope::DeliveryScope(FactoryCenter& front) : front_(front) {
    ++front_.depth_;
}

DeliveryScope::~DeliveryScope() {
    if (--front_.depth_ == 0) {
        // Released outside the walk: a destructor that reaches the bus finds no walk under way.
        auto kept = std::move(front_.kept_);
        front_.kept_.clear();
    }
}
