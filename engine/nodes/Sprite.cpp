/*
 * Makes sprites from files, textures and frames and keeps the picture, its name, the size and the
 * missing mark in step. What is shown changes through setTexture, setSpriteFrame or
 * showPlaceholder, so texture_, frame_ and missing_ agree afterwards. A file or frame name that
 * cannot be found is recorded in MissingAssets and then shown as the placeholder.
 */
#include "engine/nodes/Sprite.h"

#include "engine/assets/MissingAssets.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"

namespace engine {

Sprite::Sprite() {
    setAnchorPoint({0.5f, 0.5f});
}

RefPtr<Sprite> Sprite::create() {
    return createNode<Sprite>();
}

RefPtr<Sprite> Sprite::create(const std::string& file) {
    auto sprite = createNode<Sprite>();
    auto texture = TextureCache::instance().addImage(file);
    if (texture) {
        sprite->setTexture(texture);
        // Set after setTexture, which puts the texture's key there: the name asked for wins.
        sprite->pictureName_ = file;
    } else {
        MissingAssets::instance().record(MissingAssets::Kind::Picture, file);
        sprite->showPlaceholder(file);
    }
    return sprite;
}

RefPtr<Sprite> Sprite::createWithTexture(RefPtr<Texture> texture) {
    auto sprite = createNode<Sprite>();
    // Null is skipped, leaving a plain empty sprite; setTexture would mark it missing.
    if (texture)
        sprite->setTexture(std::move(texture));
    return sprite;
}

RefPtr<Sprite> Sprite::createWithSpriteFrameName(const std::string& name) {
    auto sprite = createNode<Sprite>();
    sprite->setSpriteFrame(name);
    return sprite;
}

RefPtr<Sprite> Sprite::createWithSpriteFrame(RefPtr<SpriteFrame> frame) {
    auto sprite = createNode<Sprite>();
    if (frame) {
        sprite->setSpriteFrame(std::move(frame));
    } else {
        sprite->showPlaceholder("");
    }
    return sprite;
}

void Sprite::setTexture(RefPtr<Texture> texture) {
    frame_ = nullptr;
    // Tested before the move below empties the parameter. On null the old size and name stay.
    missing_ = texture == nullptr;
    texture_ = std::move(texture);
    if (texture_) {
        TextureCache::instance().wantPixels(*texture_);
        pictureName_ = texture_->getKey();
        setContentSize(texture_->getContentSize());
    }
}

void Sprite::setSpriteFrame(RefPtr<SpriteFrame> frame) {
    if (!frame)
        return;
    missing_ = false;
    pictureName_ = frame->getName();
    texture_ = frame->getTexture();
    if (texture_)
        TextureCache::instance().wantPixels(*texture_);
    setContentSize(frame->getContentSize());
    // Moved last, since the lines above still read the frame.
    frame_ = std::move(frame);
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    auto frame = SpriteFrameCache::instance().getSpriteFrameByName(frameName);
    if (frame) {
        setSpriteFrame(frame);
    } else {
        MissingAssets::instance().record(MissingAssets::Kind::SpriteFrame, frameName);
        showPlaceholder(frameName);
    }
}

void Sprite::showPlaceholder(const std::string& name) {
    texture_ = nullptr;
    frame_ = nullptr;
    missing_ = true;
    pictureName_ = name;
    setContentSize({kPlaceholderSize, kPlaceholderSize});
}

}  // namespace engine
