/* The floor of the first-frame benchmark: a bare C program that links only SDL2 and SDL2_ttf,
   opens the game's window, draws one Korean line in the game's font and presents one frame. */
#include <SDL.h>
#include <SDL_ttf.h>
#include <stdio.h>

int main(int argc, char** argv) {
    const char* font = argc > 1 ? argv[1] : "/usr/share/fonts/truetype/nanum/NanumGothic.ttf";
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) return 1;
    SDL_Window* w = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 576, 1024, SDL_WINDOW_RESIZABLE);
    SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, 0) : NULL;
    TTF_Font* f = TTF_OpenFont(font, 32);
    if (!r || !f) return 1;
    SDL_Color ink = {0, 0, 0, 255};
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, "가로세로 낱말 퍼즐", ink);
    SDL_Texture* t = s ? SDL_CreateTextureFromSurface(r, s) : NULL;
    if (!t) return 1;
    SDL_SetRenderDrawColor(r, 244, 241, 234, 255);
    SDL_RenderClear(r);
    SDL_Rect d = {100, 100, s->w, s->h};
    SDL_RenderCopy(r, t, NULL, &d);
    SDL_RenderPresent(r);
    fputs("first frame presented\n", stderr);
    fflush(stderr);
    SDL_DestroyTexture(t);
    SDL_FreeSurface(s);
    TTF_CloseFont(f);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(w);
    TTF_Quit();
    SDL_Quit();
    return 0;
}
