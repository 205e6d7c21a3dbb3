#pragma once

class Prompts;
class QWidget;
class VolvelleDocument;

// After an output that draws the document's cells: tells the person which
// pictures named in picture cells could not be read and were drawn as "?",
// and why. Says nothing when every picture was read.
void TellUnreadPictures(QWidget *parent, Prompts &prompts, const VolvelleDocument &document);
