#pragma once
// The car selection screen's controls, filled by the scene's author.
#include "engine/core/object_ref.h"
#include "engine/serial/fields.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/slider.h"

struct Selection_Elements {
  // The loading overlay (hidden when the scene starts) and its progress bar.
  engine::ObjectRef LoadingScreen;
  engine::ComponentRef<engine::Slider> FillBar;
  // Attribute bars: their fill amount is the attribute / 100.
  engine::ComponentRef<engine::Image> Speed_Bar;
  engine::ComponentRef<engine::Image> Handling_Bar;
  engine::ComponentRef<engine::Image> Acceleration_Bar;
  // The shown car's name.
  engine::ComponentRef<engine::Label> InfoText;
  // A locked car's price; disabled (not emptied) for an owned car.
  engine::ComponentRef<engine::Label> Price;
  // Shown for a locked car; its button is interactable only while the coins cover the price.
  engine::ObjectRef buyButton;
  // Shown and interactable for an owned car; its object is hidden for a locked one.
  engine::ComponentRef<engine::Button> PlayBtn;
  // Hidden at the last and at the first car.
  engine::ObjectRef NextBtn;
  engine::ObjectRef PrevBtn;

  void fields(engine::Fields& f) {
    f("LoadingScreen", LoadingScreen);
    f("FillBar", FillBar);
    f("Speed_Bar", Speed_Bar);
    f("Handling_Bar", Handling_Bar);
    f("Acceleration_Bar", Acceleration_Bar);
    f("InfoText", InfoText);
    f("Price", Price);
    f("buyButton", buyButton);
    f("PlayBtn", PlayBtn);
    f("NextBtn", NextBtn);
    f("PrevBtn", PrevBtn);
  }
};
