#pragma once
// Fills the book from the reading state: headings, page numbers, both pages.

void ShowPages();
