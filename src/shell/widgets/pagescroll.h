#pragma once

class QScrollArea;
class QWidget;

// Holds `page` in a frameless scroll area that fills the place the page
// had: where the page's contents need more room than the window gives it
// (a larger or taller desktop font), the page scrolls inside the window;
// elsewhere the scroll area shows no bars and the page looks as alone.
QScrollArea* scrollingPage(QWidget* page, QWidget* parent);
