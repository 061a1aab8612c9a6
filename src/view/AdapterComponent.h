#pragma once

#include <memory>

class ComponentView;

// Fills a composite view from the layout named by its id.
class AdapterComponent {
  public:
    explicit AdapterComponent(std::shared_ptr<ComponentView> composite) : composite_(std::move(composite)) {}
    // Adds the objects the screen manager builds from the layout "<id>" to the composite, in order.
    void request();

  private:
    std::shared_ptr<ComponentView> composite_;
};
